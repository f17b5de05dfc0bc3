#pragma once
// The borders a scroll view or a box may draw around its content.

namespace ns {

enum BorderType : int { NoBorder = 0, LineBorder = 1, BezelBorder = 2, GrooveBorder = 3 };

} // namespace ns
