#include "print/social_security_print.h"

#include "forms/social_security.h"

namespace corv {

namespace {

constexpr int kMainSection = 0;
constexpr int kLivedApartMark = 0;  // PrintText offset of the "D"

}  // namespace

void prepareSocialSecurity(PrintJob& job) {
  if (!job.load(kSocialSecurityCode)) return;
  job.text(kLivedApartMark) = job.screen().at(ssw::kLivedApartMark);
  job.printSection(kMainSection);
}

}  // namespace corv
