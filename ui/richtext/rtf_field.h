#pragma once
// Hyperlinks in rich text are fields: an instruction such as HYPERLINK "target" \l "place", and the
// text shown. This turns an instruction into the link target and back.
#include <QString>

namespace rtf {

// Longer link targets are cut: no real address comes near it.
inline constexpr qsizetype kMaxLinkTarget = 2048;

// The target of a HYPERLINK instruction ("file#place" when it names a place in it); empty for any other
// field or an instruction without a target.
QString HyperlinkTarget(const QString& instruction);

// The instruction that links to `target`, as HyperlinkTarget reads it back.
QString HyperlinkInstruction(const QString& target);

}  // namespace rtf
