#include "engine/IniFile.h"

#include <new>

namespace rugo {

TIniFile::TIniFile(std::string fileName, Clock clock, std::function<void()> whileReading)
    : fileName_(std::move(fileName)),
      clock_(std::move(clock)),
      whileReading_(std::move(whileReading)),
      none_(std::make_shared<const WordFileInMemory>(FileBytes())) {}

std::shared_ptr<const WordFileInMemory> TIniFile::Current() const {
  try {
    return Reread();
  } catch (const std::bad_alloc&) {
    // The file, or its table, does not fit in memory: it reads as a file
    // that cannot be read.
    version_.reset();
    settled_ = false;
    return none_;
  }
}

std::shared_ptr<const WordFileInMemory> TIniFile::Reread() const {
  if (version_ && settled_) {
    const auto stamp = StampOf(fileName_);
    if (stamp && *stamp == stamp_) return version_;
  }
  settled_ = false;
  const std::int64_t startedNs = clock_();
  // The bytes of the last version are read over only when no one holds that
  // version but this reader: a press still holding it keeps its answers.
  FileBytes* previous = version_.use_count() == 1 ? version_->BytesToReread() : nullptr;
  // A file that keeps changing while it is read reads as one that cannot be
  // read: no answer comes from bytes of a file that never existed.
  auto contents = ReadSteadily(fileName_, nullptr, previous, {clock_, whileReading_});
  if (!contents) {
    version_.reset();
    return none_;
  }
  ++loads_;
  // Read again but unchanged (as for a file too recent to trust its stamp),
  // the last version still holds; otherwise it goes before the new one is
  // made, so that the two are never held at once.
  if (!contents->matchesPrevious) {
    version_.reset();
    version_ = std::make_shared<WordFileInMemory>(std::move(contents->bytes));
  }
  stamp_ = contents->stamp;
  // The file system's own time of the last change: a modification time set
  // by hand, into the future say, neither keeps the file unsettled for ever
  // nor makes a fresh change look old.
  settled_ = contents->stampKept && startedNs - stamp_.changedNs >= kTimestampGranularityNs;
  return version_;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  return Current()->ReadString(section, key, defaultValue);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
  return Current()->ReadInteger(section, key, defaultValue);
}

}  // namespace rugo
