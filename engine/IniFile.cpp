#include "engine/IniFile.h"

#include <new>

#include "engine/WordFileDocument.h"

namespace rugo {
TIniFile::TIniFile(std::string fileName, Clock clock, std::function<void()> whileReading)
    : fileName_(std::move(fileName)),
      clock_(std::move(clock)),
      whileReading_(std::move(whileReading)) {}

TIniFile::~TIniFile() = default;

const WordFileDocument* TIniFile::Current() const {
  if (document_ && settled_) {
    const auto stamp = StampOf(fileName_);
    if (stamp && *stamp == stamp_) return document_.get();
  }
  settled_ = false;
  const std::int64_t startedNs = clock_();
  std::unique_ptr<WordFileDocument> previous = std::move(document_);
  // A file that keeps changing while it is read reads as one that cannot be
  // read: no answer comes from bytes of a file that never existed.
  auto contents = ReadSteadily(fileName_, nullptr, previous ? &previous->BytesToReread() : nullptr,
                               {clock_, whileReading_});
  if (!contents) return nullptr;
  ++loads_;
  if (contents->matchesPrevious) {
    // Read again but unchanged (as for a file too recent to trust its
    // stamp): the parse still holds.
    document_ = std::move(previous);
  } else {
    previous.reset();
    document_ = std::make_unique<WordFileDocument>(std::move(contents->bytes));
  }
  stamp_ = contents->stamp;
  // The file system's own time of the last change: a modification time set
  // by hand, into the future say, neither keeps the file unsettled for ever
  // nor makes a fresh change look old.
  settled_ = contents->stampKept && startedNs - stamp_.changedNs >= kTimestampGranularityNs;
  return document_.get();
}

void TIniFile::Forget() const {
  document_.reset();
  settled_ = false;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  try {
    const WordFileDocument* document = Current();
    if (document == nullptr) return std::string(defaultValue);
    return document->Find(section, key).value_or(std::string(defaultValue));
  } catch (const std::bad_alloc&) {
    // The file, or what finding its values takes, does not fit in memory:
    // it reads as a file that cannot be read.
    Forget();
    return std::string(defaultValue);
  }
}

std::int64_t TIniFile::NextSlotSection(std::string_view size, std::int64_t from,
                                       std::int64_t last) const {
  try {
    const WordFileDocument* document = Current();
    // Without a file no section exists.
    if (document == nullptr) return last + 1;
    return document->NextSlotSection(size, from, last);
  } catch (const std::bad_alloc&) {
    Forget();
    return last + 1;
  }
}

}  // namespace rugo
