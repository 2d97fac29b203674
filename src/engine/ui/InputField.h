#pragma once
// A one-line text entry. A click on it takes the keyboard focus; while focused, what the player types
// (Input::TypeText, Input::inputString) goes in, a character at a time, if the content type allows it
// and the field holds fewer than characterLimit characters (0: no limit; characters, not bytes).
// '\b' or the backspace key takes the last character away; '\n' or the return key submits. Every change
// of the text reaches onValueChanged; a submit reaches onSubmit and onEndEdit and ends the edit; a
// press anywhere else, or DeactivateInputField, ends the edit with onEndEdit alone.
//
// The label (textComponent) shows the text, as '*' for passwords and pins; the placeholder shows
// while the text is empty.

#include "engine/object/Input.h"
#include "engine/ui/PersistentEvent.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine {

class Graphic;
class Text;

enum class InputContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
    Custom
};

class InputField : public Selectable, public IPointerDownHandler, public IPointerClickHandler {
public:
    InputField() = default;

    [[nodiscard]] const std::string& text() const { return text_; }
    // Keeps what the content type allows, up to the limit; tells onValueChanged when the text changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    PersistentEvent<std::string> onValueChanged;
    PersistentEvent<std::string> onSubmit;
    PersistentEvent<std::string> onEndEdit;

    [[nodiscard]] bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Ends the edit as the return key does.
    void Submit();

    // What the label shows.
    [[nodiscard]] std::string DisplayText() const;
    // Characters (code points) in the text.
    [[nodiscard]] int CharacterCount() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

protected:
    void OnEnable() override { ShowText(); }
    void OnDisable() override;
    void Update() override;

private:
    // Appends one character if allowed; false when refused.
    bool Append(std::string_view character);
    static bool AppendTo(std::string& text, std::string_view character, InputContentType type, int limit);
    bool Backspace();
    void ShowText();
    [[nodiscard]] std::string Filter(std::string_view text) const;

    std::string text_;
    bool focused_ = false;
    bool pressedThisFrame_ = false;
};

} // namespace engine
