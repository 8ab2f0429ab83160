// Registers every component of the start and gallery screens by name (the
// controllers, the tiles, the key panels, the small panels and the message
// panel), so their layouts can hold them. Safe to call more than once.
#pragma once

namespace pel {

void registerGalleryTypes();

}  // namespace pel
