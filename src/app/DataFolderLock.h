#pragma once
// Keeps one game per data folder: an exclusive lock on "<folder>/tugshot.lock", held for the
// run and dropped by the system when the program ends, however it ends. A second game on the
// same folder does not get it and must leave the folder untouched.
#include <filesystem>

namespace app {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "tugshot.lock";

  // Tries to take the lock. A folder where no lock file can be made (read-only, say) is not
  // busy: the store then reports on its own that it cannot save there.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // True when another game holds the folder.
  bool busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

}  // namespace app
