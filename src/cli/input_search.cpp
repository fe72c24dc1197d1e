#include "input_search.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>
#include <utility>

#include "level/file_kind.h"
#include "platform/file_identity.h"
#include "platform/path_text.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

// The last name of a path as typed, without a trailing separator; for ".", ".." and the like
// the name of the folder they stand for; empty for a root.
fs::path LastName(const fs::path& given) {
  fs::path p = given.lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  fs::path name = p.filename();
  if (name.empty() || name == "." || name == "..") {
    std::error_code ec;
    name = fs::weakly_canonical(fs::absolute(given, ec), ec).filename();
  }
  return name;
}

struct Pending {
  fs::path Path;
  fs::path Relative;
  bool Folder = false;
};

class Search {
 public:
  explicit Search(InputList& list) : list_(list) {}

  void Given(const std::string& text) {
    const fs::path path = PathFromUtf8(text);
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
      // Read whatever its name; one that cannot be opened says so when it is read.
      list_.Inputs.push_back({path, LastName(path), IsReplayName(path), {}});
      return;
    }
    const std::size_t before = list_.Inputs.size();
    pending_.push_back({path, LastName(path), true});
    while (!pending_.empty()) {
      Pending next = std::move(pending_.back());
      pending_.pop_back();
      if (next.Folder)
        Folder(next);
      else
        list_.Inputs.push_back({next.Path, next.Relative, IsReplayName(next.Path), {}});
    }
    if (list_.Inputs.size() == before)
      list_.Warnings.push_back(text + ": warning: no level file or replay in it");
  }

 private:
  void Fail(const Pending& folder, const std::string& reason) {
    list_.Inputs.push_back({folder.Path, folder.Relative, false,
                            Utf8OfPath(folder.Path) + ": cannot search the folder: " + reason});
  }

  void Folder(const Pending& folder) {
    std::string reason;
    const std::optional<FileIdentity> id = IdentityOf(folder.Path, &reason);
    if (!id) return Fail(folder, reason);
    const auto [at, first] = searched_.emplace(*id, folder.Path);
    if (!first) {
      // A loop of links, two links to one folder, or a folder given inside another.
      list_.Warnings.push_back(Utf8OfPath(folder.Path) + ": warning: the same folder as " +
                               Utf8OfPath(at->second) + ", searched already: not searched again");
      return;
    }
    std::vector<Pending> inside;
    std::error_code ec;
    fs::directory_iterator it(folder.Path, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
      const fs::path name = it->path().filename();
      std::error_code type_ec;
      // Followed through links; a link to nothing is no folder, and if named as a level it
      // fails as one when read.
      const bool is_folder = it->is_directory(type_ec);
      if (is_folder || IsLevelName(name) || IsReplayName(name))
        inside.push_back({it->path(), folder.Relative / name, is_folder});
    }
    if (ec) return Fail(folder, ec.message());
    // Pushed last first, so that they come off in name order.
    std::sort(inside.begin(), inside.end(), [](const Pending& a, const Pending& b) {
      return a.Path.filename().native() > b.Path.filename().native();
    });
    for (Pending& p : inside) pending_.push_back(std::move(p));
  }

  InputList& list_;
  std::vector<Pending> pending_;
  std::map<FileIdentity, fs::path> searched_;
};

}  // namespace

bool IsLevelName(const fs::path& name) { return KindOfPath(Utf8OfPath(name)) == FileKind::Level; }

bool IsReplayName(const fs::path& name) { return KindOfPath(Utf8OfPath(name)) == FileKind::Replay; }

InputList FindInputs(const std::vector<std::string>& given) {
  InputList list;
  Search search(list);
  for (const std::string& text : given) search.Given(text);
  return list;
}

}  // namespace velmora::cli
