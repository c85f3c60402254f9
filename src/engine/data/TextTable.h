#pragma once
// Every text the game shows, one table per language: a folder of data files, one per language,
// named after its code (zh.json, en.json), each
//
//   {"name": "中文", "texts": {"settings": "设置", "level": "关卡 {0}", ...}}
//
// "name" is the language's own name (the settings show it); "{0}", "{1}"... in a text stand for
// the values format() is given. Every table must hold the same keys: a key missing in one is a
// LoadError naming the key and the file. One table is shown at a time, for the whole program.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class TextTable {
 public:
  // The program's table (empty until load()).
  static TextTable& shared();

  // Reads every *.json under `folder`; all or nothing. Throws LoadError naming the file and key.
  void load(const std::filesystem::path& folder);
  // The same for parsed tables: language code -> (shown file name, document).
  void add(const std::map<std::string, std::pair<std::string, nlohmann::json>>& tables);

  // The language codes, sorted.
  std::vector<std::string> languages() const;
  bool hasLanguage(std::string_view code) const { return tables_.contains(std::string(code)); }
  // The language's own name ("中文", "English"); the code itself for an unknown one.
  std::string languageName(std::string_view code) const;
  const std::string& language() const { return language_; }
  // Shows `code`'s texts from now on; an unknown code is ignored (returns false).
  bool setLanguage(std::string_view code);
  // Goes up whenever the texts shown change, so a label can tell when to read its text again.
  std::uint64_t version() const { return version_; }

  bool has(std::string_view key) const;
  // The key's text in the current language; the key itself when there is none (--validate
  // reports such keys, so a player never meets one).
  std::string text(std::string_view key) const;
  // text(key) with "{0}", "{1}"... replaced by `values`.
  std::string format(std::string_view key, std::initializer_list<std::string> values) const;

 private:
  struct Table {
    std::string name;
    std::map<std::string, std::string, std::less<>> texts;
  };
  std::map<std::string, Table, std::less<>> tables_;
  std::string language_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
