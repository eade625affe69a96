#pragma once
// The quote check of free-text fields: does a text hold an odd number of
// double quotes? Callers that get True append one double quote so that the
// text can stand inside a quoted literal. It is a convenience for what the
// user sees, not a guard: text reaches SQL only as a bound parameter.
#include <QString>

namespace kv {

class clsDoppAnf {
public:
    // True when the text holds an odd number of '"'; an empty text is False.
    bool DoppZeichen(const QString& text) const;
};

} // namespace kv
