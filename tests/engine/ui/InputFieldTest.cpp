/*
 * Drives an input field the way a player does, by taps and typed text, and checks the text it
 * keeps, the label it shows and the events it sends. Form builds the field with its label and
 * placeholder and records events in three lists. Input is queued by Focus or Type and takes effect
 * in the Step that each of them runs, so a test can check results right after the call.
 */
#include "engine/ui/InputField.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/presentation/SceneDump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A name field in the middle of a 1000 x 1000 screen, with its label and placeholder.
struct Form {
    Engine e{Engine::Options{1.0f / 60.0f, 1000, 1000}};
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    // One entry per callback, in the order they arrive, so a test can check both the values and
    // how often each event fired.
    std::vector<std::string> changes, submits, ends;

    Form() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Name", canvas);
        go->AddComponent<Image>();
        static_cast<RectTransform*>(go->transform())->SetSizeDelta({300, 60});
        label = GameObject::Create("Text", go)->AddComponent<Text>();
        placeholder = GameObject::Create("Placeholder", go)->AddComponent<Text>();
        placeholder->SetText("Enter a name");
        field = go->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = placeholder;
        // The listeners capture this, so a Form must stay where it was built for as long as the
        // field can fire.
        field->onValueChanged.AddListener([this](std::string s) { changes.push_back(std::move(s)); });
        field->onSubmit.AddListener([this](std::string s) { submits.push_back(std::move(s)); });
        field->onEndEdit.AddListener([this](std::string s) { ends.push_back(std::move(s)); });
    }
    void Focus() {
        // The middle of the screen lies inside the field, which covers 350 to 650 across and 470
        // to 530 up.
        e.input().Tap({500, 500});
        e.Step();
    }
    // The whole string arrives in one frame, control characters included: "\b" deletes and "\n"
    // submits.
    void Type(const std::string& s) {
        e.input().TypeText(s);
        e.Step();
    }
};

TEST(InputField, ATapFocusesAndTypingStopsAtTheLimitThenReturnSubmits) {
    Form f;
    f.field->characterLimit = 5;
    f.Type("ignored"); // not focused yet
    EXPECT_EQ(f.field->text(), "");
    f.Focus();
    ASSERT_TRUE(f.field->isFocused());
    f.Type("abcdefg");
    EXPECT_EQ(f.field->text(), "abcde");
    EXPECT_EQ(f.label->text(), "abcde");
    EXPECT_FALSE(f.placeholder->enabled());
    EXPECT_EQ(f.changes, (std::vector<std::string>{"abcde"})); // one change per frame's typing
    // The backspace is handled before the X, so "abcde" becomes "abcd" and then has room for one
    // more.
    f.Type("\bX");                                             // room again after a backspace
    EXPECT_EQ(f.field->text(), "abcdX");
    f.Type("\n");
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.submits, (std::vector<std::string>{"abcdX"}));
    EXPECT_EQ(f.ends, (std::vector<std::string>{"abcdX"}));
    f.Type("zz"); // the edit has ended
    EXPECT_EQ(f.field->text(), "abcdX");
}

TEST(InputField, TheLimitCountsCharactersNotBytes) {
    Form f;
    f.field->characterLimit = 3;
    f.Focus();
    // Each of these syllables takes three bytes in UTF-8, so the three that are kept fill nine
    // bytes.
    f.Type("한글이다");
    EXPECT_EQ(f.field->text(), "한글이");
    EXPECT_EQ(f.field->CharacterCount(), 3);
    // One backspace removes a whole syllable, not its last byte.
    f.Type("\b");
    EXPECT_EQ(f.field->text(), "한글");
}

TEST(InputField, APressElsewhereEndsTheEditWithoutSubmit) {
    Form f;
    f.Focus();
    f.Type("Kim");
    // This point is outside the field, so the press takes the focus away; onEndEdit fires but
    // onSubmit does not.
    f.e.input().Tap({50, 50});
    f.e.Step();
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_TRUE(f.submits.empty());
    EXPECT_EQ(f.ends, (std::vector<std::string>{"Kim"}));
    // Clearing from code shows the placeholder again and tells the listeners.
    f.field->SetText("");
    EXPECT_TRUE(f.placeholder->enabled());
    EXPECT_EQ(f.changes.back(), "");
}

TEST(InputField, ContentTypesKeepOnlyWhatTheyAllow) {
    struct Case {
        InputContentType type;
        const char* typed;
        const char* kept;
        const char* shown;
    };
    // A minus counts only at the start of a number, and a decimal keeps its first point only. A
    // name loses its leading space, has double spaces joined and gets one capital per word. An
    // address drops the second of two dots in a row and the second @. Password and Pin keep the
    // real text and mask only the label.
    const Case cases[] = {
        {InputContentType::Standard, "a b!", "a b!", "a b!"},
        {InputContentType::IntegerNumber, "-12-3.4x", "-1234", "-1234"},
        {InputContentType::DecimalNumber, "-1.2.5", "-1.25", "-1.25"},
        {InputContentType::Alphanumeric, "ab_9 é", "ab9", "ab9"},
        {InputContentType::Name, " kIM  o'neil", "Kim O'neil", "Kim O'neil"},
        {InputContentType::EmailAddress, "a..b@c@d.e", "a.b@cd.e", "a.b@cd.e"},
        {InputContentType::Password, "pw1", "pw1", "***"},
        {InputContentType::Pin, "12a3", "123", "***"},
    };
    for (const Case& c : cases) {
        Form f;
        // Set before the first character is typed, so one rule governs the whole string.
        f.field->contentType = c.type;
        f.Focus();
        f.Type(c.typed);
        EXPECT_EQ(f.field->text(), c.kept) << c.typed;
        EXPECT_EQ(f.label->text(), c.shown) << c.typed;
        // Text set by code goes through the same rules.
        f.field->SetTextWithoutNotify(c.typed);
        EXPECT_EQ(f.field->text(), c.kept) << c.typed;
    }
}

TEST(InputField, TheDumpShowsWhatTheFieldShows) {
    Form f;
    f.field->contentType = InputContentType::Password;
    f.Focus();
    f.Type("abc");
    // The dump must carry the mask and the focus mark, not the password itself.
    const std::string text = SceneDump::Text();
    EXPECT_NE(text.find("input=\"***\"(focused)"), std::string::npos) << text;
}

} // namespace
} // namespace engine
