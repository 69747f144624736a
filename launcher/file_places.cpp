#include "file_places.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace launcher {
namespace {

constexpr const char* kDataFolder = "zumbat";
constexpr const char* kArchive = "zumbat.data";
constexpr const char* kSavedFiles[] = {"config.ini", "score.dat"};
constexpr const char* kNotKept = ": the display setting and the ranking will not be kept";

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Reason() { return std::strerror(errno); }

// "/usr/bin/.." -> "/usr": the folders named are the ones a player would look in.
std::string Tidy(const std::string& path) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= path.size()) {
    size_t end = path.find('/', i);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(i, end - i);
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

// Relative values are ignored, as the base-directory rules ask.
std::string DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.local/share";
}

bool HoldsGameData(const std::string& folder) {
  return IsFolder(folder + "/" + kDataFolder) || IsFile(folder + "/" + kArchive);
}

// Creates the folder and any missing parents, private to the player as the
// base-directory rules ask of the folders they name.
bool MakeFolders(const std::string& path) {
  if (IsFolder(path)) return true;
  const std::string parent = ParentOf(path);
  if (parent != path && !MakeFolders(parent)) return false;
  if (mkdir(path.c_str(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  if (IsFolder(path)) return true;
  errno = ENOTDIR;
  return false;
}

// Points folder/zumbat.data at the archive. A link made earlier is moved to
// the archive in use (the install may have moved); a real archive or data
// folder the player put there is left alone and used.
bool LinkArchive(const std::string& folder, const std::string& archive) {
  const std::string link = folder + "/" + kArchive;
  struct stat info;
  if (lstat(link.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) return true;
  if (IsFolder(folder + "/" + kDataFolder)) return true;
  char current[4096];
  const ssize_t length = readlink(link.c_str(), current, sizeof current - 1);
  if (length >= 0 && archive == std::string(current, static_cast<size_t>(length))) return true;
  const std::string fresh = link + ".new";
  unlink(fresh.c_str());
  if (symlink(archive.c_str(), fresh.c_str()) != 0) return false;
  if (rename(fresh.c_str(), link.c_str()) == 0) return true;
  unlink(fresh.c_str());
  return false;
}

// The game writes each file as a temporary beside it and renames that over
// the old one: the folder must be writable and neither name a folder.
std::string WriteProblem(const std::string& folder) {
  if (access(folder.c_str(), W_OK) != 0) return "cannot write in " + folder + " (" + Reason() + ")" + kNotKept;
  for (const char* name : kSavedFiles) {
    const std::string path = folder + "/" + name;
    if (IsFolder(path)) return path + " is a folder" + kNotKept;
  }
  return "";
}

std::string FirstExisting(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (IsFile(path)) return path;
  }
  return "";
}

std::string NothingFound(const HostFolders& folders, const std::vector<std::string>& archives) {
  std::string text = "no game data found: looked for the folder zumbat/ and the archive zumbat.data in " +
                     folders.working + ", then for ";
  for (size_t i = 0; i < archives.size(); ++i) text += (i == 0 ? "" : i + 1 < archives.size() ? ", " : " and ") + archives[i];
  return text;
}

// The game runs in the install's own data folder when the player's folder
// cannot be had: it plays, and its writes fail quietly there.
Placement RunInDataFolder(const std::string& archive, const std::string& problem) {
  Placement placement;
  placement.found = chdir(ParentOf(archive).c_str()) == 0;
  if (!placement.found) placement.error = "cannot enter " + ParentOf(archive) + " (" + Reason() + ")";
  placement.warning = problem + kNotKept;
  return placement;
}

}  // namespace

HostFolders CurrentHostFolders() {
  HostFolders folders;
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer)) folders.working = buffer;
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length > 0) folders.program = ParentOf(std::string(buffer, static_cast<size_t>(length)));
  folders.dataHome = DataHome();
  return folders;
}

std::vector<std::string> InstalledArchives(const std::string& programFolder) {
  return {Tidy(programFolder + "/" ZUMBAT_DATA_FROM_PROGRAM "/" + kArchive), Tidy(programFolder + "/" + kArchive)};
}

Placement EnterGameFolder(const HostFolders& folders) {
  Placement placement;
  if (HoldsGameData(folders.working)) {
    placement.found = true;
    placement.warning = WriteProblem(folders.working);
    return placement;
  }
  const std::vector<std::string> archives = InstalledArchives(folders.program);
  const std::string archive = FirstExisting(archives);
  if (archive.empty()) {
    placement.error = NothingFound(folders, archives);
    return placement;
  }
  if (folders.dataHome.empty()) return RunInDataFolder(archive, "no home folder to keep files in");
  const std::string saves = folders.dataHome + "/zumbat";
  if (!MakeFolders(saves)) return RunInDataFolder(archive, "cannot create " + saves + " (" + Reason() + ")");
  if (!LinkArchive(saves, archive)) return RunInDataFolder(archive, "cannot link the data into " + saves + " (" + Reason() + ")");
  if (chdir(saves.c_str()) != 0) return RunInDataFolder(archive, "cannot enter " + saves + " (" + Reason() + ")");
  placement.found = true;
  placement.warning = WriteProblem(saves);
  return placement;
}

}  // namespace launcher
