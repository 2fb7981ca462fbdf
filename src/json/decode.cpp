/*
 * Decodes one JSON object into caller-supplied targets. DecodeObject runs the syntax check first,
 * so everything after it can slice the text without checking it again. ObjectDecoder walks the
 * members, matches each key to a Field and converts the value into a pending slot. Only after the
 * closing brace does it copy the pending values into their targets, so a type error leaves every
 * target untouched. A repeated key overwrites its pending slot.
 */
#include "json/decode.h"

#include <charconv>
#include <optional>
#include <vector>

#include "json/char_class.h"
#include "json/key_fold.h"
#include "json/syntax.h"
#include "json/unquote.h"

namespace json {

namespace {

using internal::SkipSpace;

// Past the value that starts at `p`, in syntactically valid text. Nesting is
// counted, not recursed into.
const char* SkipValue(const char* p, const char* end) {
  // Depth counts open brackets. A scalar leaves it at zero, so the loop stops after one step. A
  // container stops right after its matching close: for [1,[2]] depth goes 1, 2, 1, 0.
  std::size_t depth = 0;
  while (p != end) {
    switch (*p) {
      case '"':
        p = internal::SkipString(p, end);
        break;
      case '{':
      case '[':
        ++depth;
        ++p;
        break;
      case '}':
      case ']':
        --depth;
        ++p;
        break;
      case ',':
      case ':':
        ++p;
        break;
      default:
        p = internal::IsSpace(static_cast<unsigned char>(*p)) ? p + 1
                                                              : internal::SkipScalar(p, end);
        break;
    }
    if (depth == 0) break;
  }
  return p;
}

// JSON's name for the kind of value that starts with `c`.
std::string_view KindName(char c) {
  switch (c) {
    case '"':
      return "string";
    case '{':
      return "object";
    case '[':
      return "array";
    case 't':
    case 'f':
      return "bool";
    case 'n':
      return "null";
    default:
      return "number";
  }
}

std::string TypeError(std::string_view what, std::string_view key, std::string_view type) {
  std::string message = "cannot unmarshal ";
  message += what;
  message += " into field \"";
  message += key;
  message += "\" of type ";
  message += type;
  return message;
}

// A field's decoded value, held until the whole object has decoded so that a
// failure leaves every target as it was.
using Pending = std::optional<std::variant<std::string, std::int64_t>>;

class ObjectDecoder {
 public:
  explicit ObjectDecoder(std::span<const Field> fields)
      : fields_(fields), pending_(fields.size()) {}

  // `value` is one syntactically valid JSON value without surrounding space.
  errors::Status Decode(std::string_view value) {
    // The text has passed the syntax check, so a leading 'n' can only start null.
    if (value.front() == 'n') return errors::Status::Ok();  // null sets nothing
    if (value.front() != '{') {
      return errors::Error("cannot unmarshal " + std::string(KindName(value.front())) +
                           " into value of type object");
    }
    const char* p = value.data() + 1;
    const char* const end = value.data() + value.size();
    for (;;) {
      p = SkipSpace(p, end);
      if (p == end || *p == '}') break;
      if (*p == ',') {
        ++p;
        continue;
      }
      const char* key_end = internal::SkipString(p, end);
      // key_end is past the closing quote, so for "ab" the span is 4 bytes, and dropping both
      // quotes leaves ab.
      std::string_view key =
          Key(std::string_view(p + 1, static_cast<std::size_t>(key_end - p - 2)));
      p = SkipSpace(key_end, end);
      // In valid text the next non-space byte after a key is the colon, so it is skipped without
      // being checked.
      p = SkipSpace(p + 1, end);  // past ':'
      const char* value_end = SkipValue(p, end);
      const std::string_view member(p, static_cast<std::size_t>(value_end - p));
      p = value_end;
      const std::optional<std::size_t> index = FindField(key);
      // Unknown keys are dropped here, after SkipValue has already moved past their value,
      // whatever its kind.
      if (!index) continue;
      errors::Status stored = Store(*index, member);
      if (!stored.ok()) return stored;
    }
    Commit();
    return errors::Status::Ok();
  }

 private:
  // The key's text, unescaped only when it needs to be.
  std::string_view Key(std::string_view body) {
    bool plain = true;
    for (char c : body)
      plain = plain && c != '\\' && static_cast<unsigned char>(c) < 0x80;
    // A key with no backslash and only ASCII bytes needs no unescaping, so the view into the input
    // is used as it is. Otherwise the unescaped key lives in key_buffer_ until the next key.
    if (plain) return body;
    key_buffer_.clear();
    internal::AppendUnquoted(key_buffer_, body);
    return key_buffer_;
  }

  std::optional<std::size_t> FindField(std::string_view key) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].key == key) return i;
    }
    // Exact matches are tried across all fields first, so a case-folded match never beats an exact
    // match further down the list.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (internal::FoldEqual(key, fields_[i].key)) return i;
    }
    return std::nullopt;
  }

  errors::Status Store(std::size_t index, std::string_view member) {
    const Field& field = fields_[index];
    const char first = member.front();
    if (std::holds_alternative<RawValue*>(field.target)) {
      // A raw target takes the member text whatever its kind, null included, which is why this
      // comes before the null check.
      pending_[index] = std::string(member);
      return errors::Status::Ok();
    }
    if (first == 'n') return errors::Status::Ok();  // null leaves the field unchanged
    if (std::holds_alternative<std::string*>(field.target)) {
      if (first != '"') return errors::Error(TypeError(KindName(first), field.key, "string"));
      std::string text;
      internal::AppendUnquoted(text, member.substr(1, member.size() - 2));
      pending_[index] = std::move(text);
      return errors::Status::Ok();
    }
    if (KindName(first) != "number") {
      return errors::Error(TypeError(KindName(first), field.key, "int64"));
    }
    // Only integer literals fit: from_chars stops at a fraction or exponent,
    // which then shows as unread input.
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(member.data(), member.data() + member.size(), number);
    // from_chars stops before a fraction or exponent, so 12.5 reads 12 and leaves .5 unread, which
    // fails here with the whole literal in the message. An out-of-range integer fails through
    // error.
    if (error != std::errc() || end != member.data() + member.size()) {
      return errors::Error(TypeError("number " + std::string(member), field.key, "int64"));
    }
    pending_[index] = number;
    return errors::Status::Ok();
  }

  void Commit() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      // Empty slots leave their target unchanged: absent keys, and nulls for text and integer
      // fields.
      if (!pending_[i]) continue;
      auto& value = *pending_[i];
      const Target& target = fields_[i].target;
      if (auto* text = std::get_if<std::string*>(&target)) {
        **text = std::move(std::get<std::string>(value));
      } else if (auto* number = std::get_if<std::int64_t*>(&target)) {
        **number = std::get<std::int64_t>(value);
      } else {
        RawValue* raw = std::get<RawValue*>(target);
        raw->text = std::move(std::get<std::string>(value));
        raw->present = true;
      }
    }
  }

  std::span<const Field> fields_;
  std::vector<Pending> pending_;
  std::string key_buffer_;
};

}  // namespace

errors::Status DecodeObject(std::string_view text, std::span<const Field> fields,
                            Trailing trailing) {
  // kRejected checks the whole text, kIgnored only the first value. syntax.begin and syntax.end
  // bound that value without the space around it.
  const internal::SyntaxResult syntax = trailing == Trailing::kRejected
                                            ? internal::CheckWholeText(text)
                                            : internal::CheckFirstValue(text);
  if (!syntax.ok) return errors::Error(internal::DescribeSyntaxError(text, syntax));
  return ObjectDecoder(fields).Decode(text.substr(syntax.begin, syntax.end - syntax.begin));
}

}  // namespace json
