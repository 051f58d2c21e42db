// Key scripts are outside input: any bytes either parse or end with a ScriptError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    corv::parseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const corv::ScriptError&) {
  }
  return 0;
}
