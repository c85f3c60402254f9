/*
 * Tests a text field from both ends: by calling its editing methods directly, and by tapping it
 * and sending events through the shared TextInput as the platform would. Edits end up in the
 * field's text, in its label and, when the text changed, in a listener that the fixture records.
 * PlatformLog stands in for the platform and notes when text input is switched on or off. Because
 * TextInput is shared by the whole process, the log resets it on the way in and out. The last test
 * covers the UTF-8 check on its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Utf8.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "support/UiScene.h"

using engine::InputField;
using engine::Utf8;

namespace {

using engine::TextInput;

// Records how the shared text input switches the platform's, for one test.
struct PlatformLog {
  std::vector<std::string> calls;
  engine::Rect lastArea;
  PlatformLog() {
    // Stopped before the backend is set, so that input left running earlier does not show up in
    // this log.
    TextInput::shared().stop();
    TextInput::shared().setBackend([this](bool on, engine::Rect area) {
      calls.push_back(on ? "start" : "stop");
      if (on) lastArea = area;
    });
    // Drops anything logged while the backend was being installed; the tests compare the whole
    // list from its start.
    calls.clear();
  }
  // The backend captures this log while TextInput lives on, so it must be taken out before the log
  // is gone.
  ~PlatformLog() {
    TextInput::shared().stop();
    TextInput::shared().setBackend(nullptr);
  }
};

void deliver(TextInput::Event::Kind kind, const char* utf8 = "") { TextInput::shared().deliver({kind, utf8, 0, 0}); }

// A field with its label and placeholder as children that fill it. The values vector gets one
// entry for each change notification, in order.
struct NameField : testing::Test {
  test::UiScene ui;
  engine::Node* node = ui.image("Name", 100, 1000, 600, 100);
  InputField* field = node->addComponent<InputField>();
  engine::Text* label = ui.element("Text", 0, 0, 600, 100, node)->addComponent<engine::Text>();
  engine::Text* hint = ui.element("Placeholder", 0, 0, 600, 100, node)->addComponent<engine::Text>();
  std::vector<std::string> values;

  void SetUp() override {
    field->setTextComponent(label);
    field->setPlaceholder(hint);
    field->addValueChangedListener([this](const std::string& v) { values.push_back(v); });
  }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(NameField, EveryEditNotifiesWithTheNewText) {
  field->insertText("J");
  field->insertText("o");
  field->insertText("玩家");
  // Removes 家 alone, which leaves Jo玩, the very text set on the next line.
  field->backspace();
  field->setText("Jo玩");   // unchanged: no notification
  field->setText("");
  field->backspace();      // nothing left to remove: no notification
  field->setTextWithoutNotify("quiet");
  EXPECT_EQ(values, (Strings{"J", "Jo", "Jo玩家", "Jo玩", ""}));
  EXPECT_EQ(field->text(), "quiet");
  EXPECT_EQ(label->text(), "quiet");
}

TEST_F(NameField, CharacterLimitCountsCodePointsAndNeverSplitsOne) {
  struct Case {
    const char* what;
    const char* before;
    const char* typed;
    int limit;
    const char* after;
  } cases[] = {
      {"Chinese cut at the limit", "", "中文名字", 3, "中文名"},
      {"emoji count as one each", "", "ab😀😀", 3, "ab😀"},
      {"room left for one more", "ab", "中文", 3, "ab中"},
      {"full: nothing more goes in", "abc", "😀", 3, "abc"},
      {"no limit", "", "中文名字😀", 0, "中文名字😀"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The limit is lifted first, or the one from the previous case could cut the starting text; 0
    // means no limit.
    field->setCharacterLimit(0);
    field->setText(c.before);
    field->setCharacterLimit(c.limit);
    // Forgets the notifications from setting up, so that only the insertion is counted.
    values.clear();
    field->insertText(c.typed);
    EXPECT_EQ(field->text(), c.after);
    // An insertion cut down to nothing is no change and must not notify.
    EXPECT_EQ(values.size(), std::string(c.before) == c.after ? 0u : 1u);
  }
  // Lowering the limit, or setting a longer text, cuts whole code points.
  field->setCharacterLimit(0);
  // Four code points; a limit of 3 drops the last emoji with all four of its bytes.
  field->setText("名字😀😀");
  field->setCharacterLimit(3);
  EXPECT_EQ(field->text(), "名字😀");
  field->setText("😀😀😀😀");
  EXPECT_EQ(field->text(), "😀😀😀");
}

TEST_F(NameField, BackspaceRemovesWholeCodePoints) {
  field->setText("a中😀é");
  field->backspace();
  EXPECT_EQ(field->text(), "a中😀");
  field->backspace();
  EXPECT_EQ(field->text(), "a中");
  field->backspace();
  EXPECT_EQ(field->text(), "a");
  field->backspace();
  EXPECT_EQ(field->text(), "");
}

TEST_F(NameField, MalformedTextAndControlCharactersAreDropped) {
  // Between the letters stand an overlong form, a surrogate, a value above U+10FFFF, control
  // characters and, at the end, a sequence cut short. The literal is split because b, c, d and e
  // are hex digits and would otherwise join the escape before them.
  field->insertText("a\xC0\xAF" "b\xED\xA0\x80" "c\xF4\x90\x80\x80" "d\n\t\x7F" "e\xE4\xB8");
  EXPECT_EQ(field->text(), "abcde");
  EXPECT_EQ(Utf8::codePointCount(field->text()), 5u);
}

TEST_F(NameField, CompositionShowsAfterTheTextUntilCommitted) {
  field->insertText("我");
  field->setComposition("wan");
  EXPECT_EQ(field->text(), "我");
  EXPECT_EQ(label->text(), "我wan");
  field->backspace();  // the IME's own editing: the committed text stays
  EXPECT_EQ(field->text(), "我");
  field->insertText("玩");
  EXPECT_EQ(field->composition(), "");
  EXPECT_EQ(label->text(), "我玩");
  // The composed wan was only shown, never part of the text, so no notification carries it.
  EXPECT_EQ(values, (Strings{"我", "我玩"}));
}

TEST_F(NameField, PlaceholderShowsOnlyWhileEmpty) {
  ui.frame();
  EXPECT_TRUE(hint->enabled());
  // The text is still empty here; a composition alone is enough to hide the placeholder.
  field->setComposition("n");
  EXPECT_FALSE(hint->enabled());
  field->setComposition("");
  field->insertText("n");
  EXPECT_FALSE(hint->enabled());
  field->backspace();
  EXPECT_TRUE(hint->enabled());
}

TEST_F(NameField, TapFocusesAndStartsTextInputTapElsewhereStopsIt) {
  PlatformLog sink;
  ui.image("Other", 0, 0, 100, 100);

  // The label is a child lying over the field, so the press has to find its way from there to the
  // field.
  ui.tap({200, 1050});  // on the label inside the field
  EXPECT_TRUE(field->focused());
  EXPECT_EQ(ui.events->focusedField(), field);
  EXPECT_EQ(sink.calls, (Strings{"start"}));
  EXPECT_FLOAT_EQ(sink.lastArea.x, 100);
  // The area's y runs down from the top of the screen: the field's top edge is at 1100 from the
  // bottom, hence 820.
  EXPECT_FLOAT_EQ(sink.lastArea.y, 1920 - 1100);
  EXPECT_FLOAT_EQ(sink.lastArea.w, 600);
  EXPECT_TRUE(label->caretVisible());
  ui.tap({200, 1050});  // already focused
  EXPECT_EQ(sink.calls, (Strings{"start"}));

  ui.tap({50, 50});
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ui.events->focusedField(), nullptr);
  EXPECT_FALSE(label->caretVisible());
  EXPECT_EQ(sink.calls, (Strings{"start", "stop"}));

  // Hiding the focused field ends text input; a field that is not interactable takes no focus.
  ui.tap({200, 1050});
  node->setActive(false);
  // Hiding is checked after a frame, whereas the loss of interactability and the destruction
  // further down must end text input at once.
  ui.frame();
  EXPECT_EQ(sink.calls, (Strings{"start", "stop", "start", "stop"}));
  node->setActive(true);
  field->setInteractable(false);
  ui.tap({200, 1050});
  EXPECT_FALSE(field->focused());
  // Direct edits are refused too while the field is not interactable, not only focus.
  field->insertText("x");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(sink.calls.size(), 4u);

  // Losing interactability while focused, or being destroyed, ends text input as well.
  field->setInteractable(true);
  ui.tap({200, 1050});
  field->setInteractable(false);
  EXPECT_FALSE(TextInput::shared().active());
  field->setInteractable(true);
  ui.tap({200, 1050});
  // The field, its node and its label are gone after this, so the remaining checks use only the
  // scene and the shared input.
  ui.scene.destroyImmediate(*node);
  EXPECT_FALSE(TextInput::shared().active());
  ui.frame();
  EXPECT_EQ(ui.events->focusedField(), nullptr);
  EXPECT_EQ(sink.calls, (Strings{"start", "stop", "start", "stop", "start", "stop", "start", "stop"}));
}

TEST_F(NameField, TheFocusedFieldEditsItselfFromTextInput) {
  PlatformLog sink;
  deliver(TextInput::Event::Kind::Text, "x");  // nothing focused: dropped
  ui.tap({200, 1050});
  deliver(TextInput::Event::Kind::Text, "我");
  deliver(TextInput::Event::Kind::Editing, "wan");
  EXPECT_EQ(label->text(), "我wan");
  deliver(TextInput::Event::Kind::Text, "玩");
  deliver(TextInput::Event::Kind::Text, "ab");
  deliver(TextInput::Event::Kind::Backspace);
  EXPECT_EQ(field->text(), "我玩a");
  // One entry for each committed edit; the Editing event changes the label without adding one.
  EXPECT_EQ(values, (Strings{"我", "我玩", "我玩ab", "我玩a"}));

  // Focus moves to a second field: only it hears the text from then on.
  engine::Node* otherNode = ui.image("Other", 100, 500, 600, 100);
  auto* other = otherNode->addComponent<InputField>();
  ui.tap({200, 550});
  EXPECT_FALSE(field->focused());
  EXPECT_TRUE(other->focused());
  deliver(TextInput::Event::Kind::Text, "z");
  EXPECT_EQ(field->text(), "我玩a");
  EXPECT_EQ(other->text(), "z");
  // Moving the focus stops the first field's input before starting the second's, so the platform
  // sees both switches.
  EXPECT_EQ(sink.calls, (Strings{"start", "stop", "start"}));

  // When something else has taken the text input meanwhile, a field losing its focus leaves it on.
  std::vector<std::string> elsewhere;
  // Takes the shared input while the second field still has focus. When that field then loses
  // focus it must not stop input it no longer owns, or the q below would be lost.
  TextInput::shared().start([&](const TextInput::Event& e) { elsewhere.push_back(e.utf8); }, {});
  ui.tap({50, 50});
  EXPECT_FALSE(other->focused());
  deliver(TextInput::Event::Kind::Text, "q");
  EXPECT_EQ(elsewhere, Strings{"q"});
  EXPECT_EQ(other->text(), "z");
}

// A length of 0 means malformed. The cases cover a lone continuation byte, overlong forms, a
// surrogate, values above U+10FFFF, a sequence cut short and a second byte that is no
// continuation.
TEST(Utf8, SequenceLengthRejectsMalformedForms) {
  struct Case {
    const char* bytes;
    std::size_t length;
  } cases[] = {
      {"a", 1},         {"\xC3\xA9", 2},        {"\xE4\xB8\xAD", 3},     {"\xF0\x9F\x98\x80", 4},
      {"\x80", 0},      {"\xC0\xAF", 0},        {"\xE0\x80\xAF", 0},     {"\xED\xA0\x80", 0},
      {"\xF4\x90\x80\x80", 0}, {"\xF5\x80\x80\x80", 0}, {"\xE4\xB8", 0}, {"\xE4\x41\xAD", 0},
  };
  for (const Case& c : cases) {
    // Prints the bytes escaped, so a failing malformed case stays readable in the output.
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Utf8::sequenceLength(c.bytes, 0), c.length);
  }
}
