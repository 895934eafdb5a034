#pragma once

// The web addresses written into every HTML page, kept in one place so that a
// rebranded or mirrored build changes them here only.
namespace lv {

// The Flash player cabinet that old Internet Explorer installed for the OBJECT tag.
inline constexpr const char kPlayerCabinetUrl[] =
    "http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=6,0,0,0";

// The page that browsers without the plug-in offer for the EMBED tag.
inline constexpr const char kPlayerDownloadUrl[] = "http://www.macromedia.com/go/getflashplayer";

// Lumivane's product page, linked from the "Converted by" line.
inline constexpr const char kProductPageUrl[] = "https://lumivane.corvanti.com/";

}  // namespace lv
