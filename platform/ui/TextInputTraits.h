#pragma once
// What a text input asks of the keyboard, and the UTF-16 ranges its
// delegates are told about. The desktop keyboard is the same for every
// kind; the traits are kept so screens can set and read them.

#include <cstddef>

namespace ui {

enum class KeyboardType {
    Default,
    AsciiCapable,
    NumbersAndPunctuation,
    Url,
    NumberPad,
    PhonePad,
    EmailAddress
};
enum class ReturnKeyType {
    Default,
    Go,
    Google,
    Join,
    Next,
    Route,
    Search,
    Send,
    Yahoo,
    Done,
    EmergencyCall
};
enum class TextAutocorrectionType { Default, No, Yes };
enum class TextAutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class KeyboardAppearance { Default, Alert };

struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    TextAutocorrectionType autocorrectionType = TextAutocorrectionType::Default;
    TextAutocapitalizationType autocapitalizationType = TextAutocapitalizationType::Sentences;
    KeyboardAppearance keyboardAppearance = KeyboardAppearance::Default;
    // The return key does nothing while there is no text.
    bool enablesReturnKeyAutomatically = false;
    bool secureTextEntry = false;
};

// A range of UTF-16 code units.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

}  // namespace ui
