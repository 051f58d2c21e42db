#include "setup/order_blank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../core/program_fixture.h"
#include "model/catalogue_table.h"
#include "platform/headless_backend.h"
#include "print/layouts.h"
#include "print/order_blank_print.h"
#include "print/print_forms.h"
#include "print/print_job.h"
#include "screens/screen_text.h"
#include "screens/stored_screens.h"
#include "storage/return_file_store.h"

namespace corv {
namespace {

FormRecord orderRecord() {
  return FormRecord(130, 769, false);
}

struct Order {
  std::vector<Amount> quantities;  // product rows 0-4
  const char* amended;             // positions 1-3
  const char* state;
};

struct Priced {
  std::vector<Amount> amounts;  // product rows 0-4
  Amount amended, shipping, subtotal, tax, total;
};

FormRecord priced(const Order& o, const SellerData& seller = kSeller) {
  FormRecord r = orderRecord();
  for (int k = 0; k < kOrderProductRows; ++k) {
    r.slots[order::kQuantity + k] = k < static_cast<int>(o.quantities.size()) ? o.quantities[k] : 0;
    r.slots[order::kAmount + k] = 777;  // left from an earlier order
  }
  r.setText(order::kAmendedYear, o.amended, kAmendedYears);
  r.setText(order::kState, o.state, order::kStateWidth);
  ComputeOrderBlank(r, seller);
  return r;
}

TEST(OrderBlankTest, Totals) {
  const auto& p = kSeller.unitPrice;
  const Amount ship = kSeller.shippingFee;
  const Amount fee = kSeller.amendedFeePerYear;
  struct Case {
    const char* what;
    Order order;
    Priced want;
  } cases[] = {
      {"nothing ordered", {{}, "   ", "OR"}, {{0, 0, 0, 0, 0}, 0, 0, 0, 0, 0}},
      {"two of the first product",
       {{2}, "   ", "OR"},
       {{2 * p[0], 0, 0, 0, 0}, 0, ship, 2 * p[0] + ship, 0, 2 * p[0] + ship}},
      {"several rows pay shipping once",
       {{1, 0, 3, 0, 1}, "   ", "NV"},
       {{p[0], 0, 3 * p[2], 0, p[4]},
        0,
        ship,
        p[0] + 3 * p[2] + p[4] + ship,
        0,
        p[0] + 3 * p[2] + p[4] + ship}},
      {"an amended-return year alone",
       {{}, " Y ", "OR"},
       {{0, 0, 0, 0, 0}, fee, ship, fee + ship, 0, fee + ship}},
      {"two years, one answered no",
       {{}, "YNY", "OR"},
       {{0, 0, 0, 0, 0}, 2 * fee, ship, 2 * fee + ship, 0, 2 * fee + ship}},
      // 7.25% of 103.00 is 7.4675: 7.47.
      {"the seller's state pays sales tax",
       {{2}, "   ", "CA"},
       {{9800, 0, 0, 0, 0}, 0, 500, 10300, 747, 11047}},
      {"only the seller's state",
       {{2}, "   ", "C "},
       {{9800, 0, 0, 0, 0}, 0, 500, 10300, 0, 10300}},
  };
  for (const auto& c : cases) {
    FormRecord r = priced(c.order);
    for (int k = 0; k < kOrderProductRows; ++k) {
      EXPECT_EQ(r.slots[order::kAmount + k], c.want.amounts[k]) << c.what << " row " << k;
    }
    EXPECT_EQ(r.slots[order::kAmendedAmount], c.want.amended) << c.what;
    EXPECT_EQ(r.slots[order::kShipping], c.want.shipping) << c.what;
    EXPECT_EQ(r.slots[order::kSubtotal], c.want.subtotal) << c.what;
    EXPECT_EQ(r.slots[order::kSalesTax], c.want.tax) << c.what;
    EXPECT_EQ(r.slots[order::kTotal], c.want.total) << c.what;
  }
}

TEST(OrderBlankTest, SalesTaxRoundsHalfUpToTheCent) {
  SellerData seller = kSeller;
  seller.shippingFee = 0;
  struct Case {
    Amount price;
    Amount tax;
  } cases[] = {{200, 15}, {199, 14}, {100, 7}, {1, 0}};  // 14.5, 14.4275, 7.25, 0.0725 cents
  for (const auto& c : cases) {
    seller.unitPrice[0] = c.price;
    FormRecord r = priced({{1}, "   ", "CA"}, seller);
    EXPECT_EQ(r.slots[order::kSalesTax], c.tax) << c.price;
    EXPECT_EQ(r.slots[order::kTotal], c.price + c.tax) << c.price;
  }
}

struct HandlerFixture {
  HandlerFixture() { ctx.record = &records.screen; }
  Answer accept(int notify, Amount value) {
    field.notify = notify;
    entry.enteredAmount = value;
    env.field = &field;
    env.entry = &entry;
    ctx.errorMessage.reset();
    return orderBlankHandler(env, *env.ctx.record, ev::kAccepted);
  }
  ScreenModel model;
  HeadlessBackend backend{{}};
  Console con{model, backend};
  ScreenContext ctx;
  RecordBuffers records;
  FormEnv env{ctx, records};
  CurrentField field;
  FieldEntryState entry;
};

TEST(OrderBlankTest, HandlerValidatesTheNumberedChoices) {
  HandlerFixture h;
  struct Case {
    int notify;
    Amount value;
    const char* message;  // null: accepted
  } cases[] = {
      {order::kNotifyPayment, 1, nullptr},
      {order::kNotifyPayment, 4, nullptr},
      {order::kNotifyPayment, 5, kMustBe1Thru4},
      {order::kNotifyPayment, 0, kMustBe1Thru4},
      {order::kNotifyPayment, -1, kMustBe1Thru4},
      {order::kNotifyDiskette, 2, nullptr},
      {order::kNotifyDiskette, 3, kMustBe1Or2},
      {order::kNotifyDiskette, 0, kMustBe1Or2},
      {0, 9, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(h.accept(c.notify, c.value), Answer::kYes);
    if (c.message) {
      EXPECT_EQ(h.ctx.errorMessage.value_or(""), c.message) << c.notify << " " << c.value;
    } else {
      EXPECT_FALSE(h.ctx.errorMessage.has_value()) << c.notify << " " << c.value;
    }
  }
}

TEST(OrderBlankTest, HandlerEnterAndRecompute) {
  HandlerFixture h;
  EXPECT_EQ(orderBlankHandler(h.env, *h.env.ctx.record, ev::kEnter), Answer::kYes);
  h.records.screen.slots[order::kQuantity + 1] = 3;
  EXPECT_EQ(orderBlankHandler(h.env, *h.env.ctx.record, ev::kRecompute), Answer::kYes);
  EXPECT_EQ(h.records.screen.slots[order::kAmount + 1], 3 * kSeller.unitPrice[1]);
  EXPECT_EQ(h.records.screen.slots[order::kTotal], 3 * kSeller.unitPrice[1] + kSeller.shippingFee);
  EXPECT_EQ(orderBlankHandler(h.env, *h.env.ctx.record, ev::kMayLeave), Answer::kYes);
}

TEST(OrderBlankTest, OrderFileIsCreatedWithoutAskingAndReplacesAnOpenReturn) {
  TempDir dir;
  HandlerFixture h;
  BlockFile file(dir.path());
  ASSERT_EQ(file.openReturnFile("SMITH", [](const std::string&) { return true; }),
            OpenStatus::kCreated);
  ASSERT_TRUE(openOrderFile(h.con, file));
  std::string path = dir.path() + "/TMISC.DAT";
  EXPECT_EQ(file.path(), path);
  EXPECT_EQ(std::filesystem::file_size(path), 256u);
  EXPECT_EQ(h.backend.beepCount(), 0);  // no question, no message
  {
    ReturnFileStore store(file);
    FormRecord r = orderRecord();
    EXPECT_EQ(store.getRec(r, kOrderBlankCode), 0);
    r.setText(order::kName, "JANE DOE", order::kNameWidth);
    r.modified = true;
    store.putRec(r, 0);
  }
  file.closeReturnFile();
  ASSERT_TRUE(openOrderFile(h.con, file));
  ReturnFileStore store(file);
  FormRecord r = orderRecord();
  ASSERT_EQ(store.getRec(r, kOrderBlankCode), 1);
  EXPECT_EQ(r.text(order::kName, 8), "JANE DOE");
}

TEST(OrderBlankTest, OrderFileThatCannotBeCreated) {
  TempDir dir;
  ScreenModel model;
  HeadlessBackend backend(parseKeyScript("ESC"), "/dev/null");
  Console con(model, backend);
  con.input.initInput();
  BlockFile file(dir.path() + "/missing");
  EXPECT_FALSE(openOrderFile(con, file));
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(backend.beepCount(), 1);  // the message box
  EXPECT_TRUE(backend.scriptDone());
}

int catalogueRow(std::string_view name) {
  for (int i = 0; i < kCatalogueSize; ++i) {
    if (kCatalogueRows[i].name == name) return i;
  }
  return -1;
}

CurrentField screenField(std::string_view screen, int n) {
  return decodeDescriptor(storedScreen(catalogueRow(screen)).fieldTable + (n - 1) * 5, n);
}

// The screens address the record as the handler and the printout do, and show the prices
// the handler charges.
TEST(OrderBlankTest, ScreensMatchTheRecordAndThePrices) {
  CurrentField payment = screenField("ORDER", 7);
  EXPECT_EQ(payment.slot, order::kPayment);
  EXPECT_EQ(payment.notify, order::kNotifyPayment);
  CurrentField diskette = screenField("ORDER", 10);
  EXPECT_EQ(diskette.slot, order::kDiskette);
  EXPECT_EQ(diskette.notify, order::kNotifyDiskette);
  CurrentField state = screenField("ORDER", 5);
  EXPECT_EQ(state.slot, order::kState);
  EXPECT_TRUE(state.upper);
  for (int k = 0; k < kOrderProductRows; ++k) {
    CurrentField q = screenField("ORD2", 1 + 2 * k);
    EXPECT_EQ(q.slot, order::kQuantity + k);
    EXPECT_TRUE(q.input);
    CurrentField a = screenField("ORD2", 2 + 2 * k);
    EXPECT_EQ(a.slot, order::kAmount + k);
    EXPECT_EQ(a.type, 12);
    EXPECT_FALSE(a.input);
  }
  for (int i = 0; i < kAmendedYears; ++i) {
    CurrentField y = screenField("ORD2", 11 + i);
    EXPECT_EQ(y.slot, order::kAmendedYear + i);
    EXPECT_EQ(y.type, 8);
  }
  EXPECT_EQ(screenField("ORD2", 18).slot, order::kTotal);

  ScreenModel model;
  HeadlessBackend backend{{}};
  Video video(model, backend);
  const StoredScreen& s = storedScreen(catalogueRow("ORD2"));
  drawScreenText(video, s.definition, s.definitionSize, {});
  auto rowText = [&](int r) {
    std::string t;
    for (int c = 0; c < 80; ++c)
      t += model.at(c, r).ch ? static_cast<char>(model.at(c, r).ch) : ' ';
    return t;
  };
  for (int k = 0; k < kOrderProductRows; ++k) {
    char price[16];
    std::snprintf(price, sizeof price, " %d.%02d ", kSeller.unitPrice[k] / 100,
                  kSeller.unitPrice[k] % 100);
    EXPECT_NE(rowText(6 + k).find(price), std::string::npos) << k << ": " << rowText(6 + k);
  }
  char fee[16];
  std::snprintf(fee, sizeof fee, "%d.%02d a year", kSeller.amendedFeePerYear / 100,
                kSeller.amendedFeePerYear % 100);
  EXPECT_NE(rowText(12).find(fee), std::string::npos) << rowText(12);
}

class OrderBlankPrintTest : public ::testing::Test {
 protected:
  OrderBlankPrintTest() {
    ctx.record = &records.screen;
    interpreter.bindings = standardBindings(records, preparer, scratch);
    interpreter.graphicPage = [this](const PrintLine& line) { lines.push_back(line.text()); };
    job.orderCode = std::string("CV92PREL\0\0", 10);  // as the options file holds it
  }
  void print() {
    const PrintForm& form = printForms()[print_row::kOrderBlank];
    ASSERT_EQ(form.preparation, &prepareOrderBlank);
    lines.clear();
    scratch.startInstance(false);
    interpreter.startInstance(storedLayout(form.layout), false, false);
    form.preparation(job);
  }
  FormRecord filled() {
    FormRecord r = priced({{2, 0, 0, 0, 1}, "Y Y", "CA"});
    r.setText(order::kName, "JANE Q DOE", order::kNameWidth);
    r.setText(order::kCity, "SACRAMENTO", order::kCityWidth);
    r.setText(order::kZip, "95814", order::kZipWidth);
    r.setText(order::kCardNumber, "4111 1111 1111 1111", order::kCardNumberWidth);
    r.slots[order::kPayment] = 3;
    r.slots[order::kDiskette] = 2;
    return r;
  }
  std::string lineWith(std::string_view text) const {
    for (const std::string& l : lines) {
      if (l.find(text) != std::string::npos) return l;
    }
    return "";
  }

  ScreenModel model;
  HeadlessBackend backend{{}};
  Console con{model, backend};
  ScreenContext ctx;
  RecordBuffers records;
  MemoryRecordStore store;
  FormEnv env{ctx, records};
  PrintScratch scratch;
  FormRecord preparer{4, 176, false};
  PrintOutput output{con};
  LayoutInterpreter interpreter{output};
  PrintJob job{env, output, interpreter, scratch, preparer, {}, "01/15/93"};
  std::vector<std::string> lines;
};

TEST_F(OrderBlankPrintTest, PrintsTheStoredOrder) {
  FormRecord r = filled();
  std::string strings(r.strings.begin(), r.strings.end() - 1);
  store.records[recordKeyText(kOrderBlankCode)] = {r.slots, strings};
  env.store = &store;
  print();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lineWith("Order code").find("10CV92PREL"), std::string::npos);
  EXPECT_NE(lineWith("Date").find("01/15/93"), std::string::npos);
  EXPECT_NE(lineWith("Name").find("JANE Q DOE"), std::string::npos);
  std::string city = lineWith("City");
  EXPECT_NE(city.find("SACRAMENTO"), std::string::npos);
  EXPECT_NE(city.find("State CA"), std::string::npos);
  EXPECT_NE(city.find("95814"), std::string::npos);
  std::string payment = lineWith("Payment");
  EXPECT_NE(payment.find("[ ] Check  [ ] Money order  [X] VISA  [ ] MasterCard"), std::string::npos)
      << payment;
  EXPECT_NE(lineWith("Diskettes").find("[ ] 5 1/4-inch  [X] 3 1/2-inch"), std::string::npos);
  EXPECT_NE(lineWith("Amended").find("[X] 1989  [ ] 1990  [X] 1991"), std::string::npos);
  // 2 x 49.00 + 12.00 + 2 x 10.00 + 5.00 = 135.00; 7.25% is 9.7875.
  EXPECT_NE(lineWith("1992 program").find("  2 "), std::string::npos);
  EXPECT_NE(lineWith("1992 program").find("98.00"), std::string::npos);
  EXPECT_NE(lineWith("Amended").find("20.00"), std::string::npos);
  EXPECT_NE(lineWith("Subtotal").find("135.00"), std::string::npos);
  EXPECT_NE(lineWith("Sales tax").find("9.79"), std::string::npos);
  EXPECT_NE(lineWith("Total").find("144.79"), std::string::npos);
  EXPECT_EQ(lineWith("Printed user's manual").find(".00   "), std::string::npos)
      << "a product not ordered prints no amount";
  EXPECT_NE(lineWith("Signature").find(std::string(47, '_')), std::string::npos);
}

TEST_F(OrderBlankPrintTest, WithoutAFileTheScreenRecordPrintsAndEmptyChoicesMarkNothing) {
  records.screen = priced({{}, "   ", "OR"});
  records.screen.slots[order::kPayment] = 0;
  records.screen.slots[order::kDiskette] = 7;  // out of range: no box either
  print();
  EXPECT_NE(lineWith("Payment").find("[ ] Check  [ ] Money order  [ ] VISA  [ ] MasterCard"),
            std::string::npos);
  EXPECT_NE(lineWith("Diskettes").find("[ ] 5 1/4-inch  [ ] 3 1/2-inch"), std::string::npos);
  EXPECT_NE(lineWith("Total").find("0.00"), std::string::npos);  // printed even when 0
  EXPECT_NE(lineWith("State OR"), "");
}

}  // namespace
}  // namespace corv
