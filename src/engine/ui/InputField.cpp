/*
 * Holds an edited text and its keyboard focus. Typed characters come in through Update, one UTF-8
 * sequence at a time, and each must pass AppendTo, which judges it against the text kept so far;
 * SetText and SetTextWithoutNotify go through the same rules by way of Filter. A change is first
 * shown by ShowText and then sent to onValueChanged. A click sets the focus, and the methods that
 * end an edit clear it before they call listeners, so an edit ends once.
 */
#include "engine/ui/InputField.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <cctype>

namespace engine {

template <>
struct EnumNames<InputContentType> {
    static const EnumNameList<InputContentType>& names() {
        // Built on the first call and shared afterwards. A new content type needs a row here and a
        // case in AppendTo, whose switch has no default: a type without a case would accept what
        // Standard accepts.
        static const EnumNameList<InputContentType> n = {{"Standard", InputContentType::Standard},
                                                         {"Autocorrected", InputContentType::Autocorrected},
                                                         {"IntegerNumber", InputContentType::IntegerNumber},
                                                         {"DecimalNumber", InputContentType::DecimalNumber},
                                                         {"Alphanumeric", InputContentType::Alphanumeric},
                                                         {"Name", InputContentType::Name},
                                                         {"EmailAddress", InputContentType::EmailAddress},
                                                         {"Password", InputContentType::Password},
                                                         {"Pin", InputContentType::Pin},
                                                         {"Custom", InputContentType::Custom}};
        return n;
    }
};

namespace {

// Bytes of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead) {
    // Tested from the highest lead down, so 0xE2 fails the first test, passes the second and gives
    // 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

template <class Fn>
void ForEachCharacter(std::string_view s, Fn&& fn) {
    for (std::size_t i = 0; i < s.size();) {
        // Clamped to the bytes left: a three-byte lead with two bytes remaining yields a two-byte
        // piece. The length is at least 1, so the loop moves on even over malformed text.
        const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        fn(s.substr(i, n));
        i += n;
    }
}

int CountCharacters(std::string_view s) {
    int n = 0;
    ForEachCharacter(s, [&](std::string_view) { ++n; });
    return n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

std::string InputField::Filter(std::string_view text) const {
    // Starts from an empty string, so rules about position look at what was kept and not at the
    // raw input. A refused character is skipped and the rest still get their turn: as
    // IntegerNumber with a limit of 3, "12a34" gives "123".
    std::string out;
    ForEachCharacter(text, [&](std::string_view ch) { (void)AppendTo(out, ch, contentType, characterLimit); });
    return out;
}

bool InputField::Append(std::string_view ch) { return AppendTo(text_, ch, contentType, characterLimit); }

// Expects a single character in ch. The text changes only when the result is true, which lets
// callers use the result as their "changed" flag.
bool InputField::AppendTo(std::string& text, std::string_view ch, InputContentType type, int limit) {
    if (ch.empty()) return false;
    // Counts the whole text again for each character, in characters and not bytes. A limit of zero
    // or below never refuses.
    if (limit > 0 && CountCharacters(text) >= limit) return false;
    const char c = ch.front();
    const bool ascii = ch.size() == 1;
    if (ascii && static_cast<unsigned char>(c) < 0x20) return false; // control characters never go in
    // A copy, because the Name case may change the letter's case before it goes in.
    std::string add(ch);
    switch (type) {
    case InputContentType::Standard:
    case InputContentType::Autocorrected:
    case InputContentType::Password:
    case InputContentType::Custom: break;
    case InputContentType::IntegerNumber:
        // The minus sign is taken only as the first character, and a lone "-" is accepted so that
        // a negative number can be typed at all.
        if (!(ascii && (IsDigit(c) || (c == '-' && text.empty())))) return false;
        break;
    case InputContentType::DecimalNumber:
        // One point is allowed anywhere, even first: "-.5" passes whole, while "1.2.3" becomes
        // "1.23".
        if (!(ascii && (IsDigit(c) || (c == '-' && text.empty()) || (c == '.' && text.find('.') == std::string::npos))))
            return false;
        break;
    case InputContentType::Pin:
        if (!(ascii && IsDigit(c))) return false;
        break;
    case InputContentType::Alphanumeric:
        if (!(ascii && (IsDigit(c) || IsAsciiLetter(c)))) return false;
        break;
    case InputContentType::Name: {
        // Letters (any script), single spaces between words and apostrophes; each word starts upper case.
        const bool wordStart = text.empty() || text.back() == ' ';
        if (ascii && c == ' ') {
            // Refuses a leading space and the second of two spaces; one trailing space stays,
            // since the next word may follow.
            if (wordStart) return false;
        } else if (ascii && c == '\'') {
        } else if (ascii && IsAsciiLetter(c)) {
            // Only ASCII letters are recased, and an apostrophe does not start a word: "mcDONALD
            // o'neil" becomes "Mcdonald O'neil".
            add[0] = static_cast<char>(wordStart ? std::toupper(static_cast<unsigned char>(c))
                                                 : std::tolower(static_cast<unsigned char>(c)));
        } else if (ascii) {
            // Digits and other ASCII signs stop here; a multi-byte character matches none of these
            // branches and goes in unchanged.
            return false;
        }
        break;
    }
    case InputContentType::EmailAddress: {
        static constexpr std::string_view kAllowed = "!#$%&'*+-/=?^_`{|}~";
        if (!ascii) return false;
        if (c == '@') {
            // These rules see one character at a time and do not check that the address is
            // complete: "a..b@c@d" becomes "a.b@cd", and "ab" alone is kept.
            if (text.find('@') != std::string::npos) return false;
        } else if (c == '.') {
            if (!text.empty() && text.back() == '.') return false;
        } else if (!IsDigit(c) && !IsAsciiLetter(c) && kAllowed.find(c) == std::string_view::npos) {
            return false;
        }
        break;
    }
    }
    text += add;
    return true;
}

bool InputField::Backspace() {
    if (text_.empty()) return false;
    // Walks back over continuation bytes (10xxxxxx) to the lead byte, so a two-byte letter goes as
    // a whole. The subtraction relies on the empty check above.
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    return true;
}

void InputField::SetText(std::string_view text) {
    std::string filtered = Filter(text);
    // Compares after filtering, so input that differs only in refused characters raises no event.
    if (filtered == text_) return;
    text_ = std::move(filtered);
    // The label is brought up to date first, so a listener that looks at it sees the new text.
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    text_ = Filter(text);
    ShowText();
}

int InputField::CharacterCount() const { return CountCharacters(text_); }

std::string InputField::DisplayText() const {
    if (contentType != InputContentType::Password && contentType != InputContentType::Pin) return text_;
    // One '*' per character: a two-byte letter shows a single star.
    return std::string(static_cast<std::size_t>(CountCharacters(text_)), '*');
}

void InputField::ShowText() {
    // Both references are optional; a field without a label or placeholder still edits its text.
    if (Text* label = textComponent.get()) label->SetText(DisplayText());
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event: a listener that calls DeactivateInputField causes no second
    // onEndEdit, and one that activates the field again keeps its focus.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::Submit() {
    if (!focused_) return;
    focused_ = false;
    onSubmit.Invoke(text_);
    // Invoked directly, because DeactivateInputField would return at once with the focus already
    // cleared. It sends the text as the onSubmit listeners left it.
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    // The engine's end tells nobody: the listeners may be going too.
    if (Engine* e = Engine::Current(); e && e->tearingDown()) focused_ = false;
    // Returns without an event when the lines above cleared the focus; otherwise disabling the
    // field in mid-edit still reports onEndEdit.
    DeactivateInputField();
}

void InputField::OnPointerDown(const PointerEventData&) { pressedThisFrame_ = true; }

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    // Taken and reset before the focus check, so a press on an unfocused field cannot linger and
    // be mistaken for one in a later frame.
    const bool pressedHere = pressedThisFrame_;
    pressedThisFrame_ = false;
    if (!focused_) return;
    Input& input = Engine::Get().input();
    if (input.GetMouseButtonDown(0) && !pressedHere) {
        DeactivateInputField(); // a press somewhere else takes the focus away
        // Leaves before the input is read, so characters typed in the frame of the outside press
        // are dropped.
        return;
    }
    bool changed = false;
    bool submit = false;
    ForEachCharacter(input.inputString(), [&](std::string_view ch) {
        if (submit) return;
        // Characters after a line break are ignored: "ab\ncd" adds "ab" and submits. The |= still
        // calls Backspace or Append when changed is already true.
        if (ch == "\b") changed |= Backspace();
        else if (ch == "\n" || ch == "\r") submit = true;
        else changed |= Append(ch);
    });
    if (input.GetKeyDown(KeyCode::Backspace)) changed |= Backspace();
    if (input.GetKeyDown(KeyCode::Return)) submit = true;
    // All edits of a frame are reported as one change, ahead of the submit. A listener that ends
    // the edit here makes the Submit below do nothing.
    if (changed) {
        ShowText();
        onValueChanged.Invoke(text_);
    }
    if (submit) Submit();
}

void RegisterInputField(ComponentRegistry& registry) {
    registry.Register<InputField>(
        "InputField",
        [](ComponentBuilder<InputField>& b) {
            // Setting the property filters the text and refreshes the label but raises no event.
            b.Property<std::string>(
                "text", [](const InputField& t) { return t.text(); },
                [](InputField& t, const std::string& v) { t.SetTextWithoutNotify(v); });
            b.Field("characterLimit", &InputField::characterLimit).Field("contentType", &InputField::contentType);
            b.Field("textComponent", &InputField::textComponent).Field("placeholder", &InputField::placeholder);
            b.Field("onValueChanged", &InputField::onValueChanged).Field("onSubmit", &InputField::onSubmit);
            b.Field("onEndEdit", &InputField::onEndEdit);
            b.Method("ActivateInputField", &InputField::ActivateInputField);
            b.Method("DeactivateInputField", &InputField::DeactivateInputField);
        },
        "Selectable");
}

bool InputField::DumpState(nlohmann::ordered_json& part) const {
    // Writes the displayed form, so a password or pin reaches the dump as stars.
    part["input"] = DisplayText();
    if (focused_) part["focused"] = true;
    return true;
}

std::string InputField::DumpText(const nlohmann::ordered_json& part) const {
    // The defaults cover absent keys; "focused" is written only when true.
    std::string s = " input=" + dump::Quote(part.value("input", std::string()));
    if (part.value("focused", false)) s += "(focused)";
    return s;
}

} // namespace engine
