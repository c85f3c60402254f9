/*
 * Keeps the shared text table's language, the stored code and the label in step. awake applies the
 * stored choice before writing the label; each tap then runs Next, which changes the table, saves
 * the code and rewrites the label and menu texts. ApplyStored needs only a store, so the loading
 * screen calls it without an instance.
 */
#include "ui/LanguageToggle.h"

#include <algorithm>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/data/TextTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/MenuManager.h"

void LanguageToggle::describe(engine::Fields& f) {
  f.ref("button", button);
  f.ref("label", label);
  f.check("button", static_cast<bool>(button), "needs the language button");
  f.check("label", static_cast<bool>(label), "needs the label naming the language");
}

void LanguageToggle::ApplyStored(engine::KeyValueStore& store) {
  engine::TextTable& texts = engine::TextTable::shared();
  // A code without a table makes setLanguage return false; the default is then shown, but the
  // stored code is left as it was.
  if (!texts.setLanguage(store.getString(kKey, kDefault))) texts.setLanguage(kDefault);
}

void LanguageToggle::awake() {
  ApplyStored(scene().store());
  button->addListener([this] { Next(); });
  refresh();
}

void LanguageToggle::Next() {
  engine::TextTable& texts = engine::TextTable::shared();
  const std::vector<std::string> codes = texts.languages();
  if (codes.empty()) return;
  auto at = std::find(codes.begin(), codes.end(), texts.language());
  // The last language wraps to the first, as does a current one not in the list.
  const std::string& next = at == codes.end() || at + 1 == codes.end() ? codes.front() : *(at + 1);
  texts.setLanguage(next);
  scene().store().setString(kKey, next);
  refresh();
  // The texts the menus put together themselves (numbers inside).
  if (GameManager* game = GameManager::instance.get(); game && game->menuScript) game->menuScript->RefreshTexts();
}

void LanguageToggle::refresh() {
  const engine::TextTable& texts = engine::TextTable::shared();
  label->setText(texts.format("languageChoice", {texts.languageName(texts.language())}));
}
