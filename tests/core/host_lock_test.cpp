// The single-instance lock of the POSIX host: one per program, in the user's
// runtime folder, under a file name that no key can steer out of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "posix/posix_system.h"
#include "temp_dir.h"

namespace {

// XDG_RUNTIME_DIR names a fresh folder while it lives.
class RuntimeFolder {
 public:
  RuntimeFolder() {
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    if (before) before_ = before;
    had_ = before != nullptr;
    setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
  }
  ~RuntimeFolder() {
    if (had_) {
      setenv("XDG_RUNTIME_DIR", before_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  std::filesystem::path path() const { return dir_.path(); }

 private:
  testsupport::TempDir dir_;
  std::string before_;
  bool had_ = false;
};

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(HostLock, OnlyACopyOfTheSameProgramIsRefusedUntilTheFirstLetsGo) {
  RuntimeFolder runtime;
  const std::string installed = "/usr/games/zumbat", built = "/home/me/zumbat/build/zumbat";
  platform::PosixSystem first, second, other;
  EXPECT_TRUE(first.AcquireSingleInstance(installed));
  // The same file name in another folder is another program.
  EXPECT_TRUE(other.AcquireSingleInstance(built));
  EXPECT_FALSE(second.AcquireSingleInstance(installed));
  first.ReleaseSingleInstance();
  EXPECT_TRUE(second.AcquireSingleInstance(installed));
  EXPECT_EQ(Contents(runtime.path() / platform::SingleInstanceLockName(installed, getuid())),
            std::to_string(getpid()) + "\n")
      << "the lock file names its holder";
  second.ReleaseSingleInstance();
  other.ReleaseSingleInstance();
}

TEST(HostLock, FileNameIsTheKeysLastPartMadeSafeThenTheUserAndTheKeysChecksum) {
  struct Case {
    std::string key;
    std::string readable;  // what the name starts with, before the checksum
  } const cases[] = {
      {"/usr/games/zumbat", "zumbat-7-"},
      {"GameLib", "GameLib-7-"},
      {"/games/../../home/me/.bashrc", ".bashrc-7-"},
      {"/games/two words\n\t*?", "two_words____-7-"},
      {"/games/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", "_________-7-"},  // UTF-8 bytes
      {"/games/" + std::string(60, 'a'), std::string(40, 'a') + "-7-"},
      {"/games/", "-7-"},
      {"", "-7-"},
  };
  for (const Case& c : cases) {
    const std::string name = platform::SingleInstanceLockName(c.key, 7);
    EXPECT_EQ(name.rfind(c.readable, 0), 0u) << name;
    ASSERT_EQ(name.size(), c.readable.size() + 8 + 5) << name;
    EXPECT_EQ(name.substr(name.size() - 5), ".lock") << name;
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-"),
              std::string::npos)
        << name;
  }
  // The checksum is CRC-32, so every build of the library names a program's
  // lock alike; and it tells apart programs of the same name.
  EXPECT_EQ(platform::SingleInstanceLockName("GameLib", 1000), "GameLib-1000-dc315885.lock");
  EXPECT_EQ(platform::SingleInstanceLockName("/usr/games/zumbat", 1000), "zumbat-1000-da920179.lock");
  EXPECT_NE(platform::SingleInstanceLockName("/a/game", 7), platform::SingleInstanceLockName("/b/game", 7));
}

TEST(HostLock, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  RuntimeFolder runtime;
  testsupport::TempDir elsewhere;
  const std::filesystem::path victim = std::filesystem::path(elsewhere.path()) / "notes.txt";
  std::ofstream(victim) << "the player's own words\n";
  const std::string key = "/usr/games/zumbat";
  std::filesystem::create_symlink(victim, runtime.path() / platform::SingleInstanceLockName(key, getuid()));
  platform::PosixSystem system;
  EXPECT_TRUE(system.AcquireSingleInstance(key)) << "without a place for its lock the program still starts";
  system.ReleaseSingleInstance();
  EXPECT_EQ(Contents(victim), "the player's own words\n");
}

TEST(HostLock, ProgramIdentityIsTheExecutablesRealPath) {
  platform::PosixSystem system;
  const std::filesystem::path identity = system.ProgramIdentity();
  EXPECT_TRUE(identity.is_absolute()) << identity;
  EXPECT_EQ(identity, std::filesystem::canonical(identity)) << "no link, no . or .. left in it";
  EXPECT_EQ(identity.filename(), "test_core");
}
