// The cast. Each face differs from every other in at least its background hue, its hair and
// one more feature, so a player tells the opponents apart at a glance on the main screen.

#include "Portraits.h"

namespace assetgen {
namespace {

// Builds the sprite list for a character whose sprite names follow the regular pattern. The key
// "nan01" gives names starting with "head_nan01_", each ending in what PortraitSuffix returns for
// that form. Characters with irregular names spell out their list by hand instead.
std::vector<PortraitSprite> Forms(const std::string& key, std::initializer_list<PortraitForm> forms) {
  std::vector<PortraitSprite> out;
  // Name and form are stored together, in the order of the list passed in, so the suffix in a name
  // built here always matches the form beside it.
  for (PortraitForm form : forms) out.push_back({"head_" + key + "_" + PortraitSuffix(form), form});
  return out;
}

// The full set of forms, shared by the opponents and the first two bosses. Adding a form here
// gives each of them one more sprite, but the third boss and the player have their own lists and
// need a separate edit.
constexpr std::initializer_list<PortraitForm> kAllForms = {PortraitForm::Big, PortraitForm::Medium, PortraitForm::Small,
                                                           PortraitForm::Gray};

// Builds the whole cast: seven opponents, three bosses and the player, 41 sprites in total. Each
// entry is a description, a Face and its sprites. Face uses designated initialisers, which must
// follow the order in which Face declares its fields or the code won't compile. A field left out
// takes its default from Face, so changing a default there also changes the entries that don't set
// it.
std::vector<Character> MakeCharacters() {
  using enum HairStyle;
  // The push_back order below is the order in which callers of Characters() see the cast.
  std::vector<Character> cast;

  // One of two faces with a headband, the other being the player, who also shares the angry brows
  // and the grin. The red band, the black spikes, the stubble and the green tank top keep the two
  // apart, so take care when changing any of these. Neither eyes nor iris is set, so both come
  // from the defaults.
  cast.push_back({"opponent nan01: street brawler, black spikes, red headband",
                  Face{.background = Hex(0x4AA8FF),
                       .backgroundEdge = Hex(0x1C4CA0),
                       .skin = Hex(0xF1C29A),
                       .hair = Spiky,
                       .hairColor = Hex(0x1E1A1A),
                       .brows = BrowStyle::Angry,
                       .mouth = MouthStyle::Grin,
                       .clothes = Clothes::TankTop,
                       .clothesColor = Hex(0x34BC3A),
                       .headband = true,
                       .headbandColor = Hex(0xE8382E),
                       .stubble = true},
                  Forms("nan01", kAllForms)});

  // The first of four faces with lashes, all of which also set browWeight below 1. Wherever
  // lipstick is switched on in this cast, lipColor is given with it, so the lips don't fall back
  // to a default shade.
  cast.push_back({"opponent nv01: long blonde hair, blue eyes, red lips, white tee",
                  Face{.background = Hex(0xF07AD0),
                       .backgroundEdge = Hex(0x9A2A8A),
                       .skin = Hex(0xFBDAC6),
                       .hair = Long,
                       .hairColor = Hex(0xF4CC50),
                       .eyes = EyeStyle::Lashes,
                       .iris = Hex(0x2E8CF0),
                       .brows = BrowStyle::Calm,
                       .browWeight = 0.6f,
                       .mouth = MouthStyle::Smile,
                       .clothes = Clothes::Tee,
                       .clothesColor = Hex(0xFFFFFF),
                       .lipstick = true,
                       .lipColor = Hex(0xE8384E),
                       .blush = true},
                  Forms("nv01", kAllForms)});

  // The accent is the only gold in this entry, so it should stay in step with the gold earrings
  // named in the description. Other entries use accent for quite different colours.
  cast.push_back({"opponent nv02: dark skin, black ponytail, gold earrings",
                  Face{.background = Hex(0x2ED8C8),
                       .backgroundEdge = Hex(0x0E6A70),
                       .skin = Hex(0x8D5A3B),
                       .hair = Ponytail,
                       .hairColor = Hex(0x1A1212),
                       .eyes = EyeStyle::Lashes,
                       .iris = Hex(0x3A2010),
                       .brows = BrowStyle::Raised,
                       .browWeight = 0.6f,
                       .mouth = MouthStyle::Smirk,
                       .clothes = Clothes::TankTop,
                       .clothesColor = Hex(0x2A2A3A),
                       .accent = Hex(0xFFC61A),
                       .lipstick = true,
                       .lipColor = Hex(0xA02A50),
                       .earrings = true},
                  Forms("nv02", kAllForms)});

  // The only face with freckles. It shares the lashes and brow weight of the two entries above, so
  // the orange hair, green background and open mouth carry most of the difference.
  cast.push_back({"opponent nv03: orange bob, freckles, green eyes, shouting",
                  Face{.background = Hex(0xA8F06A),
                       .backgroundEdge = Hex(0x3A8A1E),
                       .skin = Hex(0xF6D4BA),
                       .hair = Bob,
                       .hairColor = Hex(0xE8602A),
                       .eyes = EyeStyle::Lashes,
                       .iris = Hex(0x2AA040),
                       .brows = BrowStyle::Angry,
                       .browWeight = 0.6f,
                       .mouth = MouthStyle::Shout,
                       .clothes = Clothes::Gi,
                       .clothesColor = Hex(0xFFD23A),
                       .freckles = true},
                  Forms("nv03", kAllForms)});

  // hairColor is set even though the head is bald. It is the only near-black colour here that fits
  // the black beard in the description, as no separate beard colour is given.
  cast.push_back({"opponent nan02: bald, dark skin, full black beard",
                  Face{.background = Hex(0xFFA04A),
                       .backgroundEdge = Hex(0xA0400E),
                       .skin = Hex(0x6A4430),
                       .hair = Bald,
                       .hairColor = Hex(0x151010),
                       .brows = BrowStyle::Angry,
                       .browWeight = 1.3f,
                       .mouth = MouthStyle::Frown,
                       .squareJaw = true,
                       .clothes = Clothes::Gi,
                       .clothesColor = Hex(0x30343C),
                       .beard = true},
                  Forms("nan02", kAllForms)});

  // The only scar in the cast. The green hair against a red background is the strongest cue, while
  // the leather jacket and earrings also appear on the second boss.
  cast.push_back({"opponent nan03: green mohawk, scar, leather jacket",
                  Face{.background = Hex(0xFF5A6A),
                       .backgroundEdge = Hex(0x8A0A1E),
                       .skin = Hex(0xEEC8A8),
                       .hair = Mohawk,
                       .hairColor = Hex(0x6CE03A),
                       .iris = Hex(0x5A6A2A),
                       .brows = BrowStyle::Angry,
                       .mouth = MouthStyle::Smirk,
                       .clothes = Clothes::Leather,
                       .clothesColor = Hex(0x2A2A2E),
                       .accent = Hex(0xD8DEE6),
                       .scar = true,
                       .earrings = true},
                  Forms("nan03", kAllForms)});

  // Wears a white gi like the player, so the grey buzz cut, the moustache, the wrinkles and the
  // sandy background have to tell them apart. The heaviest brow weight in the cast, 1.4, is set
  // here.
  cast.push_back({"opponent nan04: veteran, grey buzz cut and moustache, white gi",
                  Face{.background = Hex(0xD8B880),
                       .backgroundEdge = Hex(0x7A5A30),
                       .skin = Hex(0xE0B088),
                       .hair = Buzz,
                       .hairColor = Hex(0xB8BCC4),
                       .iris = Hex(0x4A4030),
                       .brows = BrowStyle::Calm,
                       .browWeight = 1.4f,
                       .mouth = MouthStyle::Frown,
                       .squareJaw = true,
                       .clothes = Clothes::Gi,
                       .clothesColor = Hex(0xF4F4F0),
                       .mustache = true,
                       .wrinkles = true},
                  Forms("nan04", kAllForms)});

  // The sprite key is "man", not the name in the description, so the names start with "head_man_".
  // This is the only entry to set width, at 1.32, and the only one with a double chin. No
  // clothesColor is given, since the clothes are Bare. The boss flag is set on the three bosses
  // alone.
  cast.push_back({"boss 1 FatMan: huge round face, topknot, flushed cheeks",
                  Face{.background = Hex(0xD0302A),
                       .backgroundEdge = Hex(0x5A0808),
                       .skin = Hex(0xFFC8A0),
                       .hair = Topknot,
                       .hairColor = Hex(0x1A1414),
                       .eyes = EyeStyle::Narrow,
                       .brows = BrowStyle::Raised,
                       .mouth = MouthStyle::Grin,
                       .width = 1.32f,
                       .doubleChin = true,
                       .clothes = Clothes::Bare,
                       .accent = Hex(0xFFFFFF),
                       .blush = true,
                       .boss = true},
                  Forms("man", kAllForms)});

  // Again the key is shorter than the name in the description: "rock" gives names starting with
  // "head_rock_". Eye shadow and choker appear on no other face.
  cast.push_back({"boss 2 RockGirl: magenta punk spikes, eye shadow, studded choker",
                  Face{.background = Hex(0x8A3AE8),
                       .backgroundEdge = Hex(0x24084A),
                       .skin = Hex(0xF4D2C4),
                       .hair = PunkSpikes,
                       .hairColor = Hex(0xFF3AB0),
                       .eyes = EyeStyle::Lashes,
                       .iris = Hex(0x8A2AD0),
                       .brows = BrowStyle::Angry,
                       .browWeight = 0.7f,
                       .mouth = MouthStyle::Shout,
                       .clothes = Clothes::Leather,
                       .clothesColor = Hex(0x1E1E24),
                       .accent = Hex(0xE0E6EE),
                       .lipstick = true,
                       .lipColor = Hex(0x6A0A4A),
                       .earrings = true,
                       .eyeShadow = true,
                       .choker = true,
                       .boss = true},
                  Forms("rock", kAllForms)});

  // The third boss's sprites mix two prefixes; the configuration names them this way.
  cast.push_back({"boss 3 SuitMan: slick hair, sunglasses, black suit and red tie",
                  Face{.background = Hex(0x3A5A9A),
                       .backgroundEdge = Hex(0x0A1022),
                       .skin = Hex(0xE8BC98),
                       .hair = Slick,
                       .hairColor = Hex(0x141418),
                       .eyes = EyeStyle::Shades,
                       .brows = BrowStyle::Angry,
                       .mouth = MouthStyle::Smirk,
                       .squareJaw = true,
                       .clothes = Clothes::Suit,
                       .clothesColor = Hex(0x22242C),
                       .accent = Hex(0xE8202A),
                       .boss = true},
                  {{"head_fighting_big", PortraitForm::Big},
                   {"head_fighting_medium", PortraitForm::Medium},
                   {"head_fighting_gray", PortraitForm::Gray},
                   {"head_suit_small", PortraitForm::Small}}});

  // The player has a single sprite, in the Small form. Its name has a double underscore and
  // differs by just that one character from "head_suit_small", which belongs to the third boss.
  // Tidying the name would give two characters the same sprite name.
  cast.push_back({"the player: young hero, brown swept hair, blue headband, white gi",
                  Face{.background = Hex(0x5AE0FF),
                       .backgroundEdge = Hex(0x0E7AA8),
                       .skin = Hex(0xF2C29C),
                       .hair = SideSwept,
                       .hairColor = Hex(0x6A3A1A),
                       .iris = Hex(0x3A2A1A),
                       .brows = BrowStyle::Angry,
                       .mouth = MouthStyle::Grin,
                       .clothes = Clothes::Gi,
                       .clothesColor = Hex(0xFFFFFF),
                       .headband = true,
                       .headbandColor = Hex(0x2E6CF0)},
                  {{"head_suit__small", PortraitForm::Small}}});
  return cast;
}

}  // namespace

// Gives read-only access to the one shared cast. The reference stays valid until the program's
// statics are destroyed, so callers can hold on to it or to elements inside it without copying.
const std::vector<Character>& Characters() {
  // Built on the first call and reused afterwards. The language guarantees that this happens once,
  // even if several threads make the first call together.
  static const std::vector<Character> cast = MakeCharacters();
  return cast;
}

}  // namespace assetgen
