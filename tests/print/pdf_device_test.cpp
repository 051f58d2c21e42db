#include "print/pdf_device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace corv {
namespace {

std::string pdfText(const std::string& path) {
  std::string text;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      popen(("pdftotext -layout " + path + " - 2>/dev/null").c_str(), "r"), pclose);
  if (!pipe) return text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) text.append(buffer, n);
  return text;
}

// A text page, a graphic Form 1040 page 1 with two data lines, and a text page that was
// overstruck: the captions of the drawing and every figure come back as text, in order.
TEST(PdfDeviceTest, CaptionsAndFiguresComeBackAsText) {
  const auto path = (std::filesystem::temp_directory_path() / "corv_pdf_test.pdf").string();
  std::vector<PdfGraphicPage> pages = {
      {1, {"", "", "", "", "  ROBERT J HARPER        412-56-7890"}}};
  const std::string text = std::string("     SCHEDULE A 1992\r\n     Medical 1,234\r\f") +
                           kPdfPageMark + "     TOTAL 98,765\r     TOTAL 98,765\r\f";
  std::string error;
  ASSERT_TRUE(writePdf(path, text, pages, error)) << error;
  const std::string got = pdfText(path);
  std::filesystem::remove(path);
  for (const char* expected :
       {"SCHEDULE A 1992", "Medical 1,234", "Department of the Treasury", "Individual Income Tax",
        "ROBERT J HARPER", "412-56-7890", "Wages, salaries, tips", "TOTAL 98,765"}) {
    EXPECT_NE(got.find(expected), std::string::npos) << expected << "\n" << got;
  }
  EXPECT_LT(got.find("Medical"), got.find("Department"));
  EXPECT_LT(got.find("Department"), got.find("TOTAL"));
  EXPECT_EQ(got.find("TOTAL 98,765", got.find("TOTAL 98,765") + 1), std::string::npos)
      << "an overstruck line prints once";
}

TEST(PdfDeviceTest, AnUnwritableFileIsReported) {
  std::string error;
  EXPECT_FALSE(writePdf("/nonexistent-folder/x.pdf", "text\r\f", {}, error));
  EXPECT_NE(error.find("can't write"), std::string::npos);
}

}  // namespace
}  // namespace corv
