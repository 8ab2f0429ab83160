// The subjects of the 16 covers, one drawing function each. Every function
// draws its subject into a LineArt of kPictureWidth × kPictureHeight, in
// picture pixels, and nothing else; the caller composes the cover.
#pragma once

#include "line_art.h"

namespace content {

// cover_animals.cpp
void drawCat(LineArt& art);
void drawFish(LineArt& art);
void drawButterfly(LineArt& art);
void drawBird(LineArt& art);
void drawOwl(LineArt& art);
void drawElephant(LineArt& art);
// cover_nature.cpp
void drawTree(LineArt& art);
void drawStar(LineArt& art);
void drawFlower(LineArt& art);
void drawMoonAndStars(LineArt& art);
void drawHeart(LineArt& art);
void drawMountain(LineArt& art);
// cover_things.cpp
void drawHouse(LineArt& art);
void drawRocket(LineArt& art);
void drawCar(LineArt& art);
void drawSailboat(LineArt& art);

}  // namespace content
