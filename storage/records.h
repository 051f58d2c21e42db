// Records: a FormRecord stored in the open block file under its six-character key, as a
// chain of sub-record blocks that carry the record stream.
//
// Sub-record block:
//   0 6   key
//   6 1   sequence: '0' in the first block of the chain, then '1', '2', ...
//   7 2   SrNext: next block of the chain, 0 in the last
//   9 245 the next 245 bytes of the record stream; after the stream's end 0xEE
// Record stream (the data fields of the chain in order):
//   for each slot j with a non-zero value, ascending: the slot code (one byte j when j < 250,
//   else 249 + j / 250 and j % 250), then the 4-byte Amount; the end byte 0xFF;
//   the string area up to its NUL, where a run of spaces that reaches the NUL is left out, a
//   run of one or two is written as is, and a longer run becomes pairs 0x1F n (n the rest,
//   at most 255) while more than two remain, the one or two left written as is; 0xFF.
// A record with all slots 0 and a blank string area is not stored at all (no index entry,
// no blocks). A record is rewritten into a new chain: the chain is written whole into
// blocks nothing refers to, the index entry is switched to it, and then the old chain (as
// the index knew it, whatever the buffer remembers) is freed, so that an interruption at
// any point leaves the old record or the new one (see the write order in block_file.h).
//
// A chain never has more than kMaxRecordBlocks blocks, so Nextp always ends with a 0: a
// longer stored chain is error 1023, a longer stream to be written error 1031. A chain link
// to the header is error 1020 like a missing one.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "model/form_record.h"
#include "storage/block_file.h"

namespace corv {

inline constexpr size_t kSequenceOffset = 6;
inline constexpr size_t kSrNextOffset = 7;
inline constexpr size_t kSubRecordDataOffset = 9;
inline constexpr size_t kSubRecordDataSize = 245;
inline constexpr int kMaxRecordBlocks = kMaxChainBlocks - 1;
inline constexpr int kMaxSlotCount = 1000;
inline constexpr uint8_t kStreamEnd = 0xFF;
inline constexpr uint8_t kSpaceRun = 0x1F;
inline constexpr uint8_t kBlockFiller = 0xEE;

// The key for a code: left-justified in six characters, padded with spaces, cut after six
// (a NUL ends the code).
std::array<char, 6> recordKey(std::string_view code);

// Empties the buffer: slots 0, string area blank with its final NUL, no chain, not existing,
// not modified. The key and the loaded flag stay.
void ClearRec(FormRecord& record);

// Loads the record stored under recordKey(code) into record. True when one was stored;
// false leaves the buffer empty and ready to be written. Errors 1013-1024.
bool GetRec(BlockFile& file, FormRecord& record, std::string_view code);

// Stores record under its key: only when modified is set, or always with force. An empty
// record is removed from the file. Errors 1030, 1031.
// REQUIRES: the string area holds no 0x1F or 0xFF byte.
void PutRec(BlockFile& file, FormRecord& record, bool force);

// Removes the stored record of the buffer's key and empties the buffer. Errors 1051-1053.
void EraRec(BlockFile& file, FormRecord& record);

// Fills a cleared buffer from a record stream (errors 1015, 1016, 1020 as GetRec).
void decodeRecordStream(const std::vector<uint8_t>& stream, FormRecord& record);

// The record stream of a buffer.
std::vector<uint8_t> encodeRecordStream(const FormRecord& record);

}  // namespace corv
