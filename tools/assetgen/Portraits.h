#pragma once

// Procedural fighter portraits. Every opponent, boss and the player is a Face: a handful of
// choices (skin, hair style and colour, brows, mouth, accessories, clothes, background) that
// make the characters easy to tell apart even at the small size of the main screen.

#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

enum class HairStyle { Spiky, Long, Ponytail, Bob, Bald, Mohawk, Buzz, Slick, Topknot, PunkSpikes, SideSwept };
enum class BrowStyle { Angry, Calm, Raised };
enum class MouthStyle { Grin, Smile, Frown, Shout, Smirk };
enum class EyeStyle { Round, Narrow, Lashes, Shades };
enum class Clothes { TankTop, Tee, Gi, Suit, Leather, Bare };

struct Face {
  Color background, backgroundEdge;
  Color skin;
  HairStyle hair = HairStyle::Spiky;
  Color hairColor;
  EyeStyle eyes = EyeStyle::Round;
  Color iris = Hex(0x4A2A10);
  BrowStyle brows = BrowStyle::Calm;
  float browWeight = 1.0f;  // 1 = a man's heavy brow; thinner below
  MouthStyle mouth = MouthStyle::Smile;
  float width = 1.0f;  // head width multiplier (the heavyweight boss is wider)
  bool squareJaw = false;
  bool doubleChin = false;
  Clothes clothes = Clothes::Tee;
  Color clothesColor = Hex(0x2E8CF0);
  Color accent = Hex(0xE8382E);  // tie, hair tie, choker studs: one extra colour per face
  bool headband = false;
  Color headbandColor = Hex(0xE8382E);
  bool beard = false, mustache = false, stubble = false;
  bool lipstick = false;
  Color lipColor = Hex(0xD03050);
  bool blush = false, freckles = false, scar = false, earrings = false, wrinkles = false;
  bool eyeShadow = false, choker = false;
  bool boss = false;  // bosses get a gold frame and rays behind them
};

// The sizes in which every portrait exists.
enum class PortraitForm { Big, Medium, Small, Gray };

int PortraitSize(PortraitForm form);
const char* PortraitSuffix(PortraitForm form);  // "big", "medium", "small", "gray"

Canvas DrawPortrait(const Face& face, PortraitForm form);
// The empty slot of the result track: a grey silhouette with a question mark.
Canvas DrawUnknownPortrait(int size);

// A character and the portrait sprites the game loads for it (folder "head"). Most are named
// "head_<key>_<form>", but the configuration fixes a few irregular names, so each sprite's
// name is listed explicitly.
struct PortraitSprite {
  std::string name;
  PortraitForm form;
};

struct Character {
  std::string description;
  Face face;
  std::vector<PortraitSprite> sprites;
};

// The opponents (keys fixed by the configuration), the three bosses and the player.
const std::vector<Character>& Characters();

}  // namespace assetgen
