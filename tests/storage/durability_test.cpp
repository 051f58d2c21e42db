// Return files survive interruptions: an operation stopped or failed at any one of its
// writes leaves every record old or new, passes the engine's checks, and leaks only
// blocks that repair reclaims; two programs never write one return; a load killed at
// random moments never leaves a damaged file; rewriting keeps the file's size.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "storage/key_index.h"
#include "storage/records.h"
#include "storage/return_check.h"
#include "tests/storage/storage_test_util.h"

namespace corv {
namespace {

using testing::fatalNumber;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
using Bytes = std::vector<uint8_t>;

const CreateAsker kYes = [](const std::string&) { return true; };

// A record's contents as the tests compare them: slot values and the string area.
struct Contents {
  std::vector<Amount> slots;
  std::string text;
  bool operator==(const Contents&) const = default;
};

// `size` slots of value v and v's digits in the text: a chain of one to several blocks.
Contents contentsOf(int v, int size) {
  Contents c;
  c.slots.assign(130, 0);
  for (int j = 1; j <= size && j < 130; ++j) c.slots[j] = v * 1000 + j;
  c.text = "V" + std::to_string(v);
  return c;
}

void put(BlockFile& file, const std::string& key, const Contents& c) {
  FormRecord r(130, 769, true);
  GetRec(file, r, key);
  r.slots = c.slots;
  std::fill(r.strings.begin(), r.strings.end() - 1, ' ');
  r.setText(1, c.text, int(c.text.size()));
  PutRec(file, r, true);
}

void erase(BlockFile& file, const std::string& key) {
  FormRecord r(130, 769, true);
  GetRec(file, r, key);
  EraRec(file, r);
}

// The record under key, or nothing when it is not stored.
std::optional<Contents> get(BlockFile& file, const std::string& key) {
  FormRecord r(130, 769, true);
  if (!GetRec(file, r, key)) return std::nullopt;
  std::string text(r.strings.begin(), r.strings.end() - 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return Contents{r.slots, text};
}

using Model = std::map<std::string, std::optional<Contents>>;

struct Scenario {
  const char* what;
  std::function<void(BlockFile&, Model&)> setUp;    // the file before the operation
  std::function<void(BlockFile&, Model&)> operate;  // the operation, applied to the model too
};

// "K007 " and the like: six characters for the numbers the tests use (0-999).
std::string key(int i) {
  std::string k = std::to_string(1000 + i % 1000);
  k[0] = 'K';
  return k + "  ";
}

void fill(BlockFile& file, Model& model, int from, int to, int size) {
  for (int i = from; i < to; ++i) {
    model[key(i)] = contentsOf(i, size);
    put(file, key(i), *model[key(i)]);
  }
}

const Scenario kScenarios[] = {
    {"insert into a file with records", [](BlockFile& f, Model& m) { fill(f, m, 0, 5, 3); },
     [](BlockFile& f, Model& m) {
       m[std::string("K002 A")] = contentsOf(77, 40);
       put(f, "K002 A", *m["K002 A"]);
     }},
    {"rewrite two blocks as three", [](BlockFile& f, Model& m) { fill(f, m, 0, 5, 40); },
     [](BlockFile& f, Model& m) {
       m[key(3)] = contentsOf(99, 80);
       put(f, key(3), *m[key(3)]);
     }},
    {"rewrite as empty", [](BlockFile& f, Model& m) { fill(f, m, 0, 5, 40); },
     [](BlockFile& f, Model& m) {
       m[key(1)] = std::nullopt;
       put(f, key(1), Contents{std::vector<Amount>(130, 0), ""});
     }},
    {"erase", [](BlockFile& f, Model& m) { fill(f, m, 0, 5, 40); },
     [](BlockFile& f, Model& m) {
       m[key(4)] = std::nullopt;
       erase(f, key(4));
     }},
    {"index ripple across full blocks into a new one",
     [](BlockFile& f, Model& m) { fill(f, m, 10, 70, 1); },
     [](BlockFile& f, Model& m) {
       m[key(1)] = contentsOf(1, 2);
       put(f, key(1), *m[key(1)]);
     }},
};

// After an interruption: the engine's checks pass, every record is old or new (the
// operation's key) or unchanged (the others), and reclaiming the leaks makes it sound.
void expectOldOrNew(const std::string& directory, const Model& before, const Model& after,
                    const std::string& context) {
  BlockFile file{directory};
  ASSERT_EQ(file.openReturnFile("F", nullptr), OpenStatus::kOpened) << context;
  CheckReport report = checkBlockFile(file);
  EXPECT_TRUE(report.problems.empty()) << context << ": " << report.problems.front();
  for (const auto& [k, old] : before) {
    std::optional<Contents> now = get(file, k);
    const std::optional<Contents>& fresh = after.at(k);
    EXPECT_TRUE(now == old || now == fresh) << context << " " << k;
  }
  if (!report.leaked.empty()) file.freeBlocks(report.leaked);
  EXPECT_TRUE(checkBlockFile(file).sound()) << context;
}

TEST(DurabilityTest, AnOperationStoppedOrFailedAtAnyWriteLeavesRecordsOldOrNew) {
  for (const Scenario& s : kScenarios) {
    TempDir dir;
    Model before;
    {
      BlockFile file{dir.path()};
      ASSERT_EQ(file.openReturnFile("F", kYes), OpenStatus::kCreated);
      s.setUp(file, before);
    }
    const Bytes base = readBytes(dir.file("F.T92"));

    // The whole operation, counting its writes.
    Model after = before;
    WriteFaults count;
    {
      BlockFile file{dir.path()};
      ASSERT_EQ(file.openReturnFile("F", nullptr), OpenStatus::kOpened);
      file.setWriteFaults(&count);
      s.operate(file, after);
      ASSERT_GT(count.count, 0) << s.what;
    }
    for (auto& [k, v] : before) after.try_emplace(k, v);
    for (auto& [k, v] : after) before.try_emplace(k, std::nullopt);
    expectOldOrNew(dir.path(), after, after, std::string(s.what) + ", whole");

    for (bool crash : {true, false}) {
      for (int n = 1; n <= count.count; ++n) {
        writeBytes(dir.file("F.T92"), base);
        const std::string context = std::string(s.what) +
                                    (crash ? ", stopped at write " : ", failed at write ") +
                                    std::to_string(n);
        {
          BlockFile file{dir.path()};
          ASSERT_EQ(file.openReturnFile("F", nullptr), OpenStatus::kOpened);
          WriteFaults faults{n, crash};
          file.setWriteFaults(&faults);
          Model ignored = before;
          bool interrupted = false;
          try {
            s.operate(file, ignored);
          } catch (const SimulatedCrash&) {
            interrupted = crash;
          } catch (const FatalError& e) {
            // A failed write ends the operation with its numbered error.
            interrupted = !crash && e.number() >= 1000;
          }
          EXPECT_TRUE(interrupted) << context;
        }
        expectOldOrNew(dir.path(), before, after, context);
        // A failed growth (the full disk) leaves the file exactly as it was.
        if (!crash && n == 1) {
          EXPECT_EQ(readBytes(dir.file("F.T92")).size(), base.size());
        }
      }
    }
  }
}

TEST(DurabilityTest, AFailedCreationLeavesNoFileBehind) {
  TempDir dir;
  BlockFile file{dir.path()};
  WriteFaults faults{1, false};
  file.setWriteFaults(&faults);
  EXPECT_EQ(file.openReturnFile("NEW", kYes), OpenStatus::kCantCreate);
  EXPECT_FALSE(file.isOpen());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(DurabilityTest, RewritingTheSameRecordsKeepsTheFileSize) {
  TempDir dir;
  BlockFile file{dir.path()};
  ASSERT_EQ(file.openReturnFile("F", kYes), OpenStatus::kCreated);
  std::vector<size_t> sizes;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 40; ++i) put(file, key(i), contentsOf(i, 1 + i % 60));
    sizes.push_back(readBytes(dir.file("F.T92")).size());
  }
  // The first rewrite needs room for one new chain beside the old; after it, none.
  EXPECT_EQ(sizes[2], sizes[1]);
  EXPECT_EQ(sizes[4], sizes[1]);
  EXPECT_TRUE(checkBlockFile(file).sound());
}

// Files that are not returns are refused as damaged, and nothing is written into them.
TEST(DurabilityTest, AFileThatIsNotAReturnIsRefusedUntouched) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"256 zero bytes", Bytes(256, 0)},
      {"a wiped disk", Bytes(8192, 0)},
      {"more blocks claimed than the file holds",
       [] {
         Bytes b(512, 0);
         put16(&b[6], 4);
         testing::sealBlock(b.data());
         return b;
       }()},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeBytes(dir.file("data.bin"), c.bytes);
    std::filesystem::create_symlink(dir.file("data.bin"), dir.file("Z.T92"));
    BlockFile file{dir.path()};
    EXPECT_EQ(fatalNumber([&] { file.openReturnFile("Z", kYes); }), 1211) << c.what;
    EXPECT_EQ(readBytes(dir.file("data.bin")), c.bytes) << c.what;
  }
}

// Runs body in a child process that signals the parent through a pipe when it is ready and
// then waits until the parent closes the other pipe.
struct Child {
  explicit Child(const std::function<void()>& body) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) std::abort();
    pid = fork();
    if (pid == 0) {
      close(ready[0]);
      close(release[1]);
      body();
      char c = 'r';
      (void)!write(ready[1], &c, 1);
      (void)!read(release[0], &c, 1);
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char c;
    (void)!read(ready[0], &c, 1);
    close(ready[0]);
    releaseFd = release[1];
  }
  void finish() {
    close(releaseFd);
    int status;
    waitpid(pid, &status, 0);
  }
  pid_t pid;
  int releaseFd;
};

TEST(DurabilityTest, ASecondProgramIsRefusedAndTouchesNothing) {
  TempDir dir;
  {
    BlockFile file{dir.path()};
    ASSERT_EQ(file.openReturnFile("F", kYes), OpenStatus::kCreated);
    put(file, key(1), contentsOf(1, 3));
  }
  const Bytes before = readBytes(dir.file("F.T92"));
  BlockFile holder{dir.path()};
  Child writer([&] {
    if (holder.openReturnFile("F", nullptr) != OpenStatus::kOpened) _exit(1);
  });
  BlockFile second{dir.path()};
  EXPECT_EQ(second.openReturnFile("F", kYes), OpenStatus::kInUse);
  EXPECT_EQ(second.openReturnFile("F", kYes, AccessMode::kRead), OpenStatus::kInUse);
  EXPECT_FALSE(second.isOpen());
  EXPECT_EQ(readBytes(dir.file("F.T92")), before);
  writer.finish();

  // Readers share: two of them at once, and a writer is refused while they read.
  Child reader([&] {
    if (holder.openReturnFile("F", nullptr, AccessMode::kRead) != OpenStatus::kOpened) _exit(1);
  });
  EXPECT_EQ(second.openReturnFile("F", nullptr, AccessMode::kRead), OpenStatus::kOpened);
  EXPECT_EQ(get(second, key(1)), contentsOf(1, 3));
  second.closeReturnFile();
  EXPECT_EQ(second.openReturnFile("F", nullptr), OpenStatus::kInUse);
  reader.finish();
  EXPECT_EQ(second.openReturnFile("F", nullptr), OpenStatus::kOpened);
}

// A writer killed at random moments, many times: each time the file is sound but for
// leaks, and every record holds one whole version (its slots and text agree).
TEST(DurabilityTest, AWriterKilledAtRandomMomentsNeverDamagesTheReturn) {
  TempDir dir;
  {
    BlockFile file{dir.path()};
    ASSERT_EQ(file.openReturnFile("F", kYes), OpenStatus::kCreated);
  }
  std::mt19937 random(12345);
  for (int round = 0; round < 60; ++round) {
    pid_t pid = fork();
    if (pid == 0) {
      BlockFile file{dir.path()};
      if (file.openReturnFile("F", nullptr) != OpenStatus::kOpened) _exit(1);
      for (int v = round * 1000;; ++v) {
        int i = v % 45;
        if (v % 7 == 3) {
          erase(file, key(i));
        } else {
          put(file, key(i), contentsOf(v, 1 + v % 90));
        }
      }
    }
    usleep(useconds_t(500 + random() % 4000));
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << round;

    BlockFile file{dir.path()};
    ASSERT_EQ(file.openReturnFile("F", nullptr), OpenStatus::kOpened) << round;
    CheckReport report = checkBlockFile(file);
    ASSERT_TRUE(report.problems.empty()) << round << ": " << report.problems.front();
    for (int i = 0; i < 45; ++i) {
      std::optional<Contents> c = get(file, key(i));
      if (!c) continue;
      int v = std::stoi(c->text.substr(1));
      EXPECT_EQ(*c, contentsOf(v, 1 + v % 90)) << round << " " << key(i);
    }
    if (round % 10 == 9 && !report.leaked.empty()) file.freeBlocks(report.leaked);
  }
}

}  // namespace
}  // namespace corv
