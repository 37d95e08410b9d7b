// Listing the section files and matching a typed name against them.
#include "core/SectionFiles.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace game {

namespace {

namespace fs = std::filesystem;

// Builds the ordered list of section files from disk and looks a typed name up in it. listSections
// makes the list that findSection and closeSectionNames take. findSection accepts exact spellings
// only and gives nothing on a miss or a tie; closeSectionNames ranks the sections by edit
// distance, so it can suggest names for a query that found nothing. The array below fixes the
// course order of the pools.
constexpr const char* kPoolOrder[] = {"veryEasy", "Easy", "Medium", "Hard", "complex", "bonus"};

// An unknown pool gets 6, the array's length, and so sorts after the known ones.
size_t poolRank(const std::string& pool) {
  const auto* at = std::find(std::begin(kPoolOrder), std::end(kPoolOrder), pool);
  return static_cast<size_t>(at - std::begin(kPoolOrder));
}

std::string lower(std::string_view s) {
  std::string out(s);
  // tolower needs a value in the unsigned char range, and a plain char may be negative.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Edit distance, case left out: a typo or a wrong case still finds its neighbours.
size_t distance(std::string_view a, std::string_view b) {
  const std::string x = lower(a), y = lower(b);
  std::vector<size_t> row(y.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (size_t i = 1; i <= x.size(); ++i) {
    // One row stands in for the full table: diagonal keeps the previous row's value at j - 1,
    // which the loop has already overwritten. "Esy" against "Easy" gives 1, a single insertion.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

}  // namespace

std::string SectionFile::name() const {
  size_t digits = 0;
  while (digits < file.size() && std::isdigit(static_cast<unsigned char>(file[digits]))) ++digits;
  // "03-hinge-swing" gives "hinge-swing"; "03-" has nothing after the dash and stays whole.
  if (digits > 0 && digits + 1 < file.size() && file[digits] == '-') return file.substr(digits + 1);
  return file;
}

std::vector<SectionFile> listSections(const fs::path& contentDir) {
  std::vector<SectionFile> out;
  std::error_code ec;
  for (fs::directory_iterator pool(contentDir / "templates" / "sections", ec), end; !ec && pool != end;
       pool.increment(ec)) {
    if (!pool->is_directory(ec)) continue;
    for (fs::directory_iterator f(pool->path(), ec); !ec && f != end; f.increment(ec))
      if (f->is_regular_file(ec) && f->path().extension() == ".json") {
        SectionFile s;
        s.pool = pool->path().filename().string();
        s.file = f->path().stem().string();
        s.templateName = "sections/" + s.pool + "/" + s.file;
        out.push_back(std::move(s));
      }
    // An error in one pool's folder ends only that pool's listing.
    ec.clear();
  }
  std::sort(out.begin(), out.end(), [](const SectionFile& a, const SectionFile& b) {
    if (a.pool != b.pool) {
      size_t ra = poolRank(a.pool), rb = poolRank(b.pool);
      return ra != rb ? ra < rb : a.pool < b.pool;
    }
    // Compared as text, so "10-a" comes before "2-a"; prefixes need equal width to sort by number.
    return a.file < b.file;
  });
  return out;
}

std::optional<SectionFile> findSection(const std::vector<SectionFile>& sections, std::string_view query) {
  const size_t slash = query.find('/');
  const std::string_view pool = slash == std::string_view::npos ? std::string_view{} : query.substr(0, slash);
  const std::string_view name = slash == std::string_view::npos ? query : query.substr(slash + 1);
  std::optional<SectionFile> found;
  for (const SectionFile& s : sections) {
    if (slash != std::string_view::npos && s.pool != pool) continue;
    if (s.file != name && s.name() != name) continue;
    // A bare name that two pools share is not an answer.
    if (found) return std::nullopt;
    found = s;
  }
  return found;
}

std::vector<std::string> closeSectionNames(const std::vector<SectionFile>& sections, std::string_view query,
                                           size_t count) {
  std::vector<std::pair<size_t, std::string>> scored;
  const bool bare = query.find('/') == std::string_view::npos;
  for (const SectionFile& s : sections) {
    size_t d = std::min(distance(query, s.id()), distance(query, s.pool + "/" + s.name()));
    // Without a typed pool, the pool's letters would count as edits: "hinge-swin" is 6 away from
    // "Easy/hinge-swing" but 1 from "hinge-swing".
    if (bare) d = std::min({d, distance(query, s.file), distance(query, s.name())});
    scored.emplace_back(d, s.id());
  }
  // Stable, so sections at equal distance keep the order of the list passed in.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (size_t i = 0; i < scored.size() && i < count; ++i) out.push_back(scored[i].second);
  return out;
}

}  // namespace game
