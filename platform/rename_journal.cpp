#include "rename_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kronabel {

// Records are NUL-separated fields, since a file name may hold any other
// byte: "B" kind folder from to temp, "S" stage, "E".
namespace {
constexpr char kBegin = 'B', kStage = 'S', kEnd = 'E';

std::vector<std::string> read_fields(const std::string& path) {
    std::vector<std::string> fields;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return fields;
    std::string data;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) data.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    std::size_t start = 0;
    for (std::size_t end = data.find('\0'); end != std::string::npos;
         start = end + 1, end = data.find('\0', start))
        fields.push_back(data.substr(start, end - start));
    return fields;  // a record cut short at the end is simply not complete
}
}  // namespace

RenameJournal::RenameJournal(const std::string& path) {
    if (!path.empty())
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
}

RenameJournal::~RenameJournal() {
    if (fd_ >= 0) {
        if (ftruncate(fd_, 0) != 0) {
            // Nothing more to do: the last record is an end record.
        }
        ::close(fd_);
    }
}

void RenameJournal::append(const std::string& record) {
    if (fd_ < 0) return;
    // One write a record: a kill leaves a record whole or not at all.
    if (::write(fd_, record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
        // Best effort, as said.
    }
}

void RenameJournal::begin(RenameKind kind, const std::string& folder, const std::string& from,
                          const std::string& to, const std::string& temp) {
    if (fd_ < 0) return;
    // The rename before this one has ended: forget it.
    if (ftruncate(fd_, 0) != 0) return;
    std::string record{kBegin, '\0', static_cast<char>(kind), '\0'};
    for (const auto* field : {&folder, &from, &to, &temp}) {
        record += *field;
        record += '\0';
    }
    append(record);
}

void RenameJournal::stage(int number) {
    append(std::string{kStage, '\0'} + std::to_string(number) + '\0');
}

void RenameJournal::end() {
    append(std::string{kEnd, '\0'});
}

void RenameJournal::clear(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) ::close(fd);
}

std::optional<PendingRename> RenameJournal::pending(const std::string& path) {
    const auto fields = read_fields(path);
    std::optional<PendingRename> found;
    for (std::size_t i = 0; i < fields.size();) {
        const std::string& tag = fields[i];
        if (tag.size() == 1 && tag[0] == kBegin && i + 5 < fields.size() &&
            fields[i + 1].size() == 1) {
            found = PendingRename{static_cast<RenameKind>(fields[i + 1][0]), fields[i + 2],
                                  fields[i + 3], fields[i + 4], fields[i + 5]};
            i += 6;
        } else if (tag.size() == 1 && tag[0] == kStage && i + 1 < fields.size()) {
            if (found) found->stage = std::atoi(fields[i + 1].c_str());
            i += 2;
        } else if (tag.size() == 1 && tag[0] == kEnd) {
            found.reset();
            i += 1;
        } else {
            break;  // not a journal of ours
        }
    }
    return found;
}

}  // namespace kronabel
