// What tarvisk-cli does with each kind of place a result can go, and with inputs that are too big or
// never end. Every device, pipe and link here is the test's own, in its scratch folder; a run that
// reads an endless input is bounded in memory, file size and time.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "strings/cp1251.h"
#include "tests/cli/cli_runner.h"
#include "tests/core/shipped_cases.h"

namespace tarvisk {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

const std::string kText = "text\r\n";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Writes `chunk` into the FIFO again and again (or once) until its reader goes away. It waits for a
// reader only until it is destroyed, so a run that never opens the FIFO cannot hang the test.
class FifoWriter {
 public:
  FifoWriter(const fs::path& fifo, std::string chunk, bool endless)
      : thread_([fifo, chunk = std::move(chunk), endless, this] {
          const int descriptor = OpenOnceRead(fifo);
          if (descriptor < 0) return;
          do {
            for (std::size_t at = 0; at < chunk.size();) {
              const ssize_t written = ::write(descriptor, chunk.data() + at, chunk.size() - at);
              if (written <= 0) {
                ::close(descriptor);
                return;
              }
              at += static_cast<std::size_t>(written);
              bytes_ += static_cast<std::size_t>(written);
            }
          } while (endless);
          ::close(descriptor);
        }) {}
  ~FifoWriter() {
    stop_ = true;
    thread_.join();
  }
  std::size_t Bytes() const { return bytes_; }

 private:
  int OpenOnceRead(const fs::path& fifo) const {
    while (!stop_) {
      const int descriptor = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (descriptor >= 0) {
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        return descriptor;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
  }

  std::atomic<bool> stop_ = false;
  std::atomic<std::size_t> bytes_ = 0;
  std::thread thread_;
};

class OutputTest : public CliRunnerTest {
 protected:
  void SetUp() override {
    CliRunnerTest::SetUp();
    ::signal(SIGPIPE, SIG_IGN);  // a FIFO writer learns of its reader's end from EPIPE
    WriteFile(Work("in.txt"), kText);
  }

  void MakeFifo(const std::string& name) { ASSERT_EQ(::mkfifo(Work(name).c_str(), 0644), 0); }

  // Names in the working folder that a run may have left behind: hidden temporary files.
  std::vector<std::string> HiddenNames() const {
    std::vector<std::string> hidden;
    for (const std::string& name : WorkNames()) {
      if (name.front() == '.') hidden.push_back(name);
    }
    return hidden;
  }
};

fs::file_type TypeOf(const fs::path& name) { return fs::symlink_status(name).type(); }

// The read end of a FIFO, opened without waiting for a writer, so that a run that never opens the
// FIFO leaves the test with nothing read instead of waiting for ever.
class FifoReader {
 public:
  explicit FifoReader(const fs::path& fifo) : descriptor_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)) {}
  ~FifoReader() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int Descriptor() const { return descriptor_; }
  // What the writers wrote; the runs are done, so their bytes wait in the pipe.
  std::string Received() const {
    std::string bytes;
    char buffer[4096];
    ssize_t count = 0;
    while (descriptor_ >= 0 && (count = ::read(descriptor_, buffer, sizeof buffer)) > 0) {
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
  }

 private:
  int descriptor_;
};

// The options by which `name` gets written: as the result (-o), or as the table (--save-table, with
// the result in a file beside it).
const char* const kWritingOptions[] = {"-o", "--save-table"};

std::vector<std::string> WritingTo(const std::string& option, const std::string& name) {
  if (option == "-o") return {"in.txt", "-o", name};
  return {"in.txt", "--save-table", name, "-o", "out.txt"};
}

// --- targets that are not plain files ------------------------------------------------------------

// Device nodes of the test's own (as the system's null and full devices): written straight into, and
// still devices afterwards; a full one fails every kind of output with the system's reason.
TEST_F(OutputTest, DevicesAreWrittenIntoAndAFullOneFailsEveryOutput) {
  if (::geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
  ASSERT_EQ(::mknod(Work("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(Work("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
  WriteFile(Work("right.txt"), "a");
  struct Case {
    std::vector<std::string> arguments;
    const char* standardOutput;  // a node the standard output goes to, or nullptr
    int exitCode;
    const char* message;  // part of standard error
  };
  const Case cases[] = {
      {{"in.txt", "-o", "null"}, nullptr, 0, ""},
      {{"in.txt", "--save-table", "null", "-o", "out.txt"}, nullptr, 0, ""},
      {{"in.txt", "-o", "full"}, nullptr, 1, "cannot write 'full': No space left on device"},
      {{"in.txt", "--save-table", "full"}, nullptr, 1, "cannot write 'full': No space left on device"},
      {{"--learn", "in.txt", "in.txt", "-o", "full"}, nullptr, 1, "No space left on device"},
      {{"in.txt"}, "full", 1, "cannot write standard output: No space left on device"},
      {{"--help"}, "full", 1, "cannot write standard output: No space left on device"},
      {{"--guess", "in.txt"}, "full", 1, "cannot write standard output: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const RunResult result = Run(c.arguments, {}, c.standardOutput ? Work(c.standardOutput) : fs::path());
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_TRUE(Contains(result.err, c.message)) << result.err;
    EXPECT_EQ(TypeOf(Work("null")), fs::file_type::character);
    EXPECT_EQ(TypeOf(Work("full")), fs::file_type::character);
    EXPECT_EQ(HiddenNames(), std::vector<std::string>{});
  }
}

// A FIFO gets the bytes through it and stays a FIFO, for a result and for a table alike (both small
// enough to wait in the pipe until the test reads them).
TEST_F(OutputTest, AFifoIsWrittenIntoAndStays) {
  MakeFifo("pipe");
  for (const std::string option : kWritingOptions) {
    SCOPED_TRACE(option);
    const std::vector<std::string> arguments = WritingTo(option, "pipe");
    const FifoReader reader(Work("pipe"));
    const RunResult result = Run(arguments);
    const std::string received = reader.Received();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(received.empty());
    if (option == "-o") {
      EXPECT_EQ(received, kText);
    }
    EXPECT_EQ(TypeOf(Work("pipe")), fs::file_type::fifo);
  }
}

// Standard output that is a pipe is given the largest buffer the system allows an ordinary program
// (Linux: /proc/sys/fs/pipe-max-size), so that each block is one write, not many waits.
TEST_F(OutputTest, APipeOnStandardOutputGetsALargeBuffer) {
  long largest = 0;
  if (!(std::ifstream("/proc/sys/fs/pipe-max-size") >> largest) || largest <= (64 << 10)) {
    GTEST_SKIP() << "no pipe larger than 64 KiB here";
  }
  MakeFifo("pipe");
  const FifoReader reader(Work("pipe"));
  RunBounds bounds;
  bounds.standardOutput = Work("pipe");
  const RunResult result = RunBounded({"in.txt"}, bounds);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(reader.Received(), kText);
  EXPECT_EQ(::fcntl(reader.Descriptor(), F_GETPIPE_SZ), std::min(largest, 16L << 20));
}

// A symbolic link is followed: its target gets the result, the link stays a link. A link to a name
// that does not exist yet makes that file.
TEST_F(OutputTest, SymbolicLinksAreFollowed) {
  fs::create_directory(Work("sub"));
  struct Case {
    const char* link;
    const char* pointsTo;  // as stored in the link
    const char* target;    // the file that gets the result, from the working folder
    bool targetExists;
  };
  const Case cases[] = {
      {"link", "old.txt", "old.txt", true},
      {"chain", "link", "old.txt", true},
      {"sub/up", "../old.txt", "old.txt", true},
      {"dangling", "sub/new.txt", "sub/new.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    WriteFile(Work("old.txt"), "old");
    fs::remove(Work("sub/new.txt"));
    if (!fs::is_symlink(fs::symlink_status(Work(c.link)))) fs::create_symlink(c.pointsTo, Work(c.link));
    for (const char* option : kWritingOptions) {
      const RunResult result = Run(WritingTo(option, c.link));
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Work(c.link))));
      EXPECT_EQ(fs::read_symlink(Work(c.link)), fs::path(c.pointsTo));
      EXPECT_NE(ReadFile(Work(c.target)), "old");
    }
    EXPECT_TRUE(fs::exists(Work(c.target)) || !c.targetExists);
  }
  EXPECT_EQ(HiddenNames(), std::vector<std::string>{});
}

// --- what an existing file keeps ------------------------------------------------------------------

TEST_F(OutputTest, AReplacedFileKeepsItsPermissionsAndOwner) {
  const bool root = ::geteuid() == 0;
  const std::pair<fs::perms, uid_t> cases[] = {
      {fs::perms(0600), ::geteuid()},
      {fs::perms(0640), ::geteuid()},
      {fs::perms(0755), ::geteuid()},
      {fs::perms(0664), root ? uid_t(65534) : ::geteuid()},
  };
  for (const auto& [permissions, owner] : cases) {
    SCOPED_TRACE(static_cast<int>(permissions));
    WriteFile(Work("out.txt"), "old");
    fs::permissions(Work("out.txt"), permissions);
    ASSERT_EQ(::chown(Work("out.txt").c_str(), owner, static_cast<gid_t>(-1)), 0);
    const RunResult result = Run({"in.txt", "-o", "out.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(Work("out.txt")), kText);
    struct stat status {};
    ASSERT_EQ(::stat(Work("out.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, static_cast<unsigned>(permissions));
    EXPECT_EQ(status.st_uid, owner);
  }
}

// A read-only file is refused and kept, whoever runs the program (root may write anything).
TEST_F(OutputTest, AReadOnlyFileIsRefusedAndKept) {
  for (const char* option : kWritingOptions) {
    SCOPED_TRACE(option);
    WriteFile(Work("locked.txt"), "old");
    fs::permissions(Work("locked.txt"), fs::perms(0444));
    const RunResult result = Run(WritingTo(option, "locked.txt"));
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(Contains(result.err, "'locked.txt'")) << result.err;
    EXPECT_EQ(ReadFile(Work("locked.txt")), "old");
    EXPECT_EQ(HiddenNames(), std::vector<std::string>{});
  }
}

// A folder that forbids new files, holding a file that may be written: the result is made whole in
// the temporary folder, then written into the file in place; a new name there is refused. Root may
// make files anywhere, so then the program runs as another user.
TEST_F(OutputTest, AWritableFileInAFolderThatForbidsNewFilesIsWrittenInPlace) {
  constexpr uid_t kNobody = 65534;
  const bool asRoot = ::geteuid() == 0;
  fs::create_directory(Work("locked"));
  fs::create_directory(Work("temporary"));
  WriteFile(Work("locked/out.txt"), "old text that is longer");
  fs::permissions(Work("temporary"), fs::perms(01777));
  if (asRoot) {
    ASSERT_EQ(::chown(Work("locked/out.txt").c_str(), kNobody, kNobody), 0);
    fs::permissions(Work("in.txt"), fs::perms(0644));
  } else {
    fs::permissions(Work("locked"), fs::perms(0555));
  }
  ::setenv("TMPDIR", Work("temporary").c_str(), 1);
  RunBounds bounds;
  bounds.user = kNobody;
  // A build inside a folder only root may enter (a checkout under /root) cannot be run as another user.
  if (asRoot && RunBounded({"--version"}, bounds).exitCode == 127) {
    GTEST_SKIP() << "the converter cannot be run as another user from where it was built";
  }
  const RunResult written = RunBounded({"in.txt", "-o", "locked/out.txt"}, bounds);
  const RunResult refused = RunBounded({"in.txt", "-o", "locked/new.txt"}, bounds);
  ::unsetenv("TMPDIR");
  fs::permissions(Work("locked"), fs::perms(0755));
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(ReadFile(Work("locked/out.txt")), kText);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(Contains(refused.err, "'locked/new.txt'")) << refused.err;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(Work("locked"))) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"out.txt"});
  EXPECT_TRUE(fs::is_empty(Work("temporary")));
}

// Every name of a file with several sees the new text: the file changes, the names stay one file.
TEST_F(OutputTest, AFileWithSeveralNamesChangesForAllOfThem) {
  fs::create_directory(Work("other"));
  for (const char* option : kWritingOptions) {
    SCOPED_TRACE(option);
    WriteFile(Work("first.txt"), std::string(100000, 'x'));
    fs::remove(Work("other/second.txt"));
    fs::create_hard_link(Work("first.txt"), Work("other/second.txt"));
    const RunResult result = Run(WritingTo(option, "first.txt"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(fs::hard_link_count(Work("first.txt")), 2u);
    EXPECT_TRUE(fs::equivalent(Work("first.txt"), Work("other/second.txt")));
    EXPECT_NE(ReadFile(Work("first.txt")), std::string(100000, 'x'));
    EXPECT_EQ(ReadFile(Work("other/second.txt")), ReadFile(Work("first.txt")));
    EXPECT_EQ(HiddenNames(), std::vector<std::string>{});
  }
}

// --- names ------------------------------------------------------------------------------------------

TEST_F(OutputTest, DashIsStandardOutput) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* out;  // nullptr: not checked
    const char* message;
  };
  const std::string table = "000={0}";
  const Case cases[] = {
      {{"in.txt", "-o", "-"}, 0, "text\r\n", ""},
      {{"--output=-", "in.txt"}, 0, "text\r\n", ""},
      {{"in.txt", "--save-table", "-", "-o", "out.txt"}, 0, nullptr, ""},
      {{"--learn", "in.txt", "in.txt", "-o", "-"}, 0, nullptr, ""},
      {{"in.txt", "--save-table", "-"}, 2, "", "--save-table and the result would both write standard output"},
      {{"in.txt", "--save-table", "-", "-o", "-"}, 2, "", "--save-table and --output would both write standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    if (c.out != nullptr) {
      EXPECT_EQ(result.out, c.out);
    } else {
      EXPECT_EQ(result.out.rfind(table, 0), 0u) << result.out.substr(0, 40);  // a table came out
    }
    EXPECT_TRUE(Contains(result.err, c.message)) << result.err;
    EXPECT_FALSE(fs::exists(Work("-")));
  }
}

// A name at the system's limit still gets its result: the temporary name beside it is kept short.
TEST_F(OutputTest, NamesAtTheLengthLimitAreWritten) {
  for (const std::size_t length : {200, 240, 250, 255}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    for (const bool existing : {false, true}) {
      if (existing) WriteFile(Work(name), "old");
      const RunResult result = Run({"in.txt", "-o", name});
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(ReadFile(Work(name)), kText);
    }
    fs::remove(Work(name));
    EXPECT_EQ(HiddenNames(), std::vector<std::string>{});
  }
}

// --- inputs too big to be what they claim ----------------------------------------------------------

// A table or a --learn text far larger than such a file can be is refused with a message, in bounded
// memory, whether it is a file or a device that never ends.
TEST_F(OutputTest, OversizeTablesAndLearnTextsAreRefused) {
  WriteFile(Work("huge.charset"), std::string(5 << 20, 'x'));
  fs::create_directory(Work("tables"));
  fs::copy_file(Work("huge.charset"), Work("tables/huge.charset"));
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"--table", "huge.charset", "in.txt"}, "cannot read charset file 'huge.charset': it holds more than 4 MiB"},
      {{"--table", "/dev/zero", "in.txt"}, "cannot read charset file '/dev/zero': it holds more than 4 MiB"},
      {{"--learn", "/dev/zero", "in.txt", "-o", "learned.charset"}, "'/dev/zero': it holds more than 64 MiB"},
      {{"--learn", "in.txt", "/dev/zero", "-o", "learned.charset"}, "'/dev/zero': it holds more than 64 MiB"},
      {{"--guess", "in.txt", "--charsets", "tables"}, "it holds more than 4 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    RunBounds bounds;
    bounds.memoryMegabytes = 512;
    bounds.seconds = 60;
    const RunResult result = RunBounded(c.arguments, bounds);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(Contains(result.err, c.message)) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(Work("learned.charset")));
  }
}

// --table best on a stream that never ends judges its start, says so, and streams on through the
// chosen table (here until the file-size bound stops it) instead of keeping the stream somewhere.
TEST_F(OutputTest, TableBestOnAnEndlessStreamJudgesItsStartAndStreams) {
  MakeFifo("endless");
  const std::string line = Bytes(testing::kSentenceCases[0].broken) + "\r\n";
  const std::string fixed = Bytes(testing::kSentence) + "\r\n";
  FifoWriter writer(Work("endless"), line, true);
  RunBounds bounds;
  bounds.standardInput = Work("endless");
  bounds.standardOutput = Work("out.txt");
  bounds.memoryMegabytes = 512;
  bounds.fileMegabytes = 32;
  const RunResult result = RunBounded({"--table", "best"}, bounds);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_TRUE(Contains(result.err, "--table best: koi8r-shown-as-cp1251.charset")) << result.err;
  EXPECT_TRUE(Contains(result.err, "judged on the first 1 MiB of standard input, the rest was not")) << result.err;
  EXPECT_TRUE(Contains(result.err, "cannot write standard output: File too large")) << result.err;
  const std::string out = ReadFile(Work("out.txt"));
  EXPECT_EQ(out.size(), std::size_t{32} << 20);
  EXPECT_EQ(out.substr(0, fixed.size() * 3), fixed + fixed + fixed);
}

// A finite stream longer than the judged start converts whole and in order: the start read ahead is
// not lost or repeated, and a named FIFO is judged the same way as standard input.
TEST_F(OutputTest, TableBestOnAStreamConvertsAllOfIt) {
  const std::string line = Bytes(testing::kSentenceCases[0].broken) + "\r\n";
  const std::string fixed = Bytes(testing::kSentence) + "\r\n";
  std::string text, expected;
  for (int i = 0; text.size() < (3u << 20); ++i) {
    text += line + std::to_string(i);
    expected += fixed + std::to_string(i);
  }
  MakeFifo("named");
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named);
    std::unique_ptr<FifoWriter> writer;
    if (named) writer = std::make_unique<FifoWriter>(Work("named"), text, false);
    const RunResult result = named ? Run({"--table", "best", "named", "-o", "out.txt"})
                                   : Run({"--table", "best", "-o", "out.txt"}, text);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Contains(result.err, "koi8r-shown-as-cp1251")) << result.err;
    EXPECT_TRUE(ReadFile(Work("out.txt")) == expected);
  }
}

// --- interruptions ----------------------------------------------------------------------------------

// Interrupted in the middle of writing a result, the run removes its temporary file and leaves no
// result: nothing half-written stays behind, hidden or not.
TEST_F(OutputTest, AnInterruptedRunLeavesNoTemporaryFile) {
  MakeFifo("endless");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    FifoWriter writer(Work("endless"), std::string(1 << 16, 'a'), true);
    RunBounds bounds;
    bounds.standardInput = Work("endless");
    bounds.memoryMegabytes = 512;
    bounds.fileMegabytes = 256;
    bool signalled = false;
    bounds.whileRunning = [&](pid_t child) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (std::chrono::steady_clock::now() < deadline) {
        if (!HiddenNames().empty() && writer.Bytes() > (4u << 20)) {
          signalled = ::kill(child, signal) == 0;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    };
    const RunResult result = RunBounded({"-o", "out.txt"}, bounds);
    EXPECT_TRUE(signalled);
    EXPECT_EQ(result.exitCode, 128 + signal) << result.err;
    EXPECT_EQ(HiddenNames(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(Work("out.txt")));
  }
}

}  // namespace
}  // namespace tarvisk
