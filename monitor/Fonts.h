// The Windows font names the windows ask for, mapped to installed fonts.
#pragma once

namespace monitor {

// Call once before the first widget is made.
void InstallFontSubstitutions();

} // namespace monitor
