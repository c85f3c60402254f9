/*
 * Keeps one table of texts per language and answers lookups in the current one. load() reads a
 * folder of JSON files and passes them to add(), which validates them all before replacing the
 * tables. version_ goes up whenever the tables or the current language change, so text obtained
 * earlier can be recognized as stale by comparing versions.
 */
#include "engine/data/TextTable.h"

#include <algorithm>

#include "engine/data/DataFile.h"
#include "engine/data/LoadError.h"

namespace engine {

TextTable& TextTable::shared() {
  static TextTable table;
  return table;
}

void TextTable::load(const std::filesystem::path& folder) {
  // With an error_code, is_directory() returns false on failure instead of throwing a filesystem
  // error, so the caller gets a LoadError.
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) throw LoadError(folder.string() + ": no such folder of text tables");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the same file fail first on each run. The file
  // stem then becomes the language code: "en.json" is "en".
  std::sort(files.begin(), files.end());
  std::map<std::string, std::pair<std::string, nlohmann::json>> tables;
  for (const auto& file : files)
    tables[file.stem().string()] = {file.string(), DataFile::read(file, file.string())};
  add(tables);
}

// Replaces the current tables, it does not merge into them. Everything is built in a local map
// first, so a document that throws leaves the tables, language and version as they were.
void TextTable::add(const std::map<std::string, std::pair<std::string, nlohmann::json>>& docs) {
  if (docs.empty()) throw LoadError("text tables: no language");
  std::map<std::string, Table, std::less<>> tables;
  for (const auto& [code, shownAndDoc] : docs) {
    const auto& [shown, doc] = shownAndDoc;
    if (!doc.is_object()) throw LoadError(shown + ": expected an object with \"name\" and \"texts\"");
    const auto name = doc.find("name");
    if (name == doc.end() || !name->is_string() || name->get<std::string>().empty())
      throw LoadError(shown + ": name: expected the language's own name");
    const auto texts = doc.find("texts");
    if (texts == doc.end() || !texts->is_object()) throw LoadError(shown + ": texts: expected an object of texts by key");
    for (const auto& [key, value] : doc.items())
      if (key != "name" && key != "texts") throw LoadError(shown + ": " + key + ": unknown field");
    Table table{name->get<std::string>(), {}};
    for (const auto& [key, value] : texts->items()) {
      if (!value.is_string()) throw LoadError(shown + ": texts." + key + ": expected a text");
      table.texts.emplace(key, value.get<std::string>());
    }
    tables.emplace(code, std::move(table));
  }
  // Every key of every table is in every other one.
  for (const auto& [code, table] : tables)
    for (const auto& [otherCode, other] : tables)
      for (const auto& [key, text] : table.texts)
        if (!other.texts.contains(key))
          throw LoadError(docs.at(otherCode).first + ": texts." + key + ": missing (" + docs.at(code).first + " has it)");
  tables_ = std::move(tables);
  // The current language is kept if the new tables have it, otherwise the first code in map order
  // takes over. begin() is valid because empty input was rejected at the top.
  if (!tables_.contains(language_)) language_ = tables_.begin()->first;
  ++version_;
}

std::vector<std::string> TextTable::languages() const {
  std::vector<std::string> codes;
  for (const auto& [code, table] : tables_) codes.push_back(code);
  return codes;
}

std::string TextTable::languageName(std::string_view code) const {
  const auto it = tables_.find(code);
  return it == tables_.end() ? std::string(code) : it->second.name;
}

// An unknown code changes nothing and returns false. Choosing the current language again returns
// true without raising the version.
bool TextTable::setLanguage(std::string_view code) {
  if (!tables_.contains(code)) return false;
  if (language_ != code) {
    language_ = std::string(code);
    ++version_;
  }
  return true;
}

bool TextTable::has(std::string_view key) const {
  const auto it = tables_.find(language_);
  return it != tables_.end() && it->second.texts.contains(key);
}

// A missing key, or no loaded table, gives the key itself, so the caller gets the key's name where
// the text would be.
std::string TextTable::text(std::string_view key) const {
  if (const auto table = tables_.find(language_); table != tables_.end())
    if (const auto it = table->second.texts.find(key); it != table->second.texts.end()) return it->second;
  return std::string(key);
}

// Replaces marks such as {0} by position: "{0} of {1}" with "3" and "5" gives "3 of 5". With two
// values, "{2}" has no match and stays in the text as written.
std::string TextTable::format(std::string_view key, std::initializer_list<std::string> values) const {
  const std::string pattern = text(key);
  const std::vector<std::string> given(values);
  std::string out;
  // One pass, so a value that looks like a mark stays as it is.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
    // The braces must hold one to three characters, all digits: for "{12}" close is i + 3. The
    // limit also keeps stoul() from overflowing, and "{}" or "{name}" is copied literally.
    if (close != std::string::npos && close > i + 1 && close <= i + 4 &&
        pattern.find_first_not_of("0123456789", i + 1) == close) {
      const std::size_t index = std::stoul(pattern.substr(i + 1, close - i - 1));
      if (index < given.size()) {
        out += given[index];
        // Stops on the closing brace; the loop's own increment steps past it.
        i = close;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace engine
