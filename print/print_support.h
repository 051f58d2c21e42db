// The operations the print preparation routines share: the record key of the instance
// being printed, whose form it is (the heading), check marks and YES/NO answers copied
// from stored answers into PrintText, and an amount written compactly and flush right.
//
// Every write into PrintText stays inside its 200 characters: what would fall outside is
// left out, so a routine can never touch memory past the scratch area.
#pragma once

#include <string>
#include <string_view>

#include "model/form_record.h"
#include "print/print_job.h"

namespace corv {

// The form code blank-padded to five characters, then the current print selector.
std::string instanceKey(const PrintJob& job, std::string_view code);

// The form belongs to the spouse when c is 'S', else to the taxpayer: PrintHeading takes
// that person's name and social security number from the taxpayer record.
void setOwner(PrintJob& job, char c);

// PrintText[k] becomes 'X' when position p of `from` (the screen record unless given)
// holds 'Y', a blank otherwise.
void checkMark(PrintJob& job, int k, int p);
void checkMark(PrintJob& job, int k, int p, const FormRecord& from);

// The YES and NO boxes PrintText[k] and [k+1]: 'X' in the first when position p holds
// 'Y', in the second when it holds 'N', both blank otherwise.
void yesNoMarks(PrintJob& job, int k, int p);
void yesNoMarks(PrintJob& job, int k, int p, const FormRecord& from);

// PrintText[k..k+2]: "YES" for 'Y', "NO " for 'N', three blanks for anything else.
void yesNoWord(PrintJob& job, int k, char c);
// yesNoWord with the character at position p of the screen record.
void yesNoField(PrintJob& job, int k, int p);

// The prefix and the amount formatted with the picture, every run of blanks reduced to
// one (a run at the very start keeps up to two), placed so that its last character is
// PrintText[end - 1].
void compactRight(PrintJob& job, int end, std::string_view prefix, std::string_view picture,
                  Amount amount);
// The joined, compacted text compactRight places.
std::string compactText(std::string_view prefix, std::string_view picture, Amount amount);

// PrintText from k: the text; n copies of ch.
void putText(PrintJob& job, int k, std::string_view text);
void fillText(PrintJob& job, int k, int n, char ch);
// A figure of the form's own caption that differs between the editions, printed from
// PrintText k (its layout field copies it unmarked, like the caption around it). Left
// blank on a preprinted form, which has the figure of its own.
void putCaption(PrintJob& job, int k, std::string_view text);
// A whole-dollar caption figure as the forms print it: "$1,100", "$11,850".
std::string dollarCaption(Amount amount);

// Positions p..p+n-1 of the record are all blanks.
bool allBlank(const FormRecord& record, int p, int n);

}  // namespace corv
