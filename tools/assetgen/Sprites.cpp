/*
 * Builds the catalogue of pictures the asset generator can draw: each entry holds a folder, a
 * sprite name, a kind, a description and a closure that paints the picture. Building the table
 * draws nothing; a canvas comes into being only when an entry's closure is called with a
 * TextRenderer. The Add functions append their groups to one vector, passing worded sprites
 * through a helper that makes a Chinese and an English entry from one row. SpriteTable builds the
 * vector on its first call and hands out the same one afterwards, so the closures must own
 * whatever they use.
 */
#include "Sprites.h"

#include "Icons.h"
#include "Labels.h"
#include "Portraits.h"
#include "Widgets.h"

namespace assetgen {
namespace {

using Sprites = std::vector<SpriteSpec>;

// Shortens the rows of AddIcons by filling in the folder and the kind. The braces fill SpriteSpec
// by position, so the values must stay in the order in which its fields are declared. The
// arguments are taken by value and moved on, which avoids a second copy of the strings and the
// closure.
SpriteSpec Icon(std::string name, std::string what, std::function<Canvas(TextRenderer&)> draw) {
  return {"icon", std::move(name), SpriteKind::Icon, std::move(what), std::move(draw)};
}

// Adds a sprite in both languages: `base` with the Chinese words, `base_en` with the English.
template <typename MakeDraw>
void Bilingual(Sprites& out, const std::string& base, SpriteKind kind, const std::string& chinese,
               const std::string& english, MakeDraw makeDraw) {
  // makeDraw runs now, once per language, but only returns the closure that will draw later. That
  // closure has to copy its label: `chinese` and `english` usually refer to temporary strings made
  // from literals, which are gone once the Bilingual call ends. The label also serves as the
  // entry's description.
  out.push_back({"icon", base, kind, chinese, makeDraw(chinese)});
  out.push_back({"icon", base + "_en", kind, english, makeDraw(english)});
}

// Each row becomes two sprites of equal size: the first gives "mainui_dianjikaidou_btn" and
// "mainui_dianjikaidou_btn_en", both 440 x 150. An English label therefore has to fit the same
// width as the Chinese one.
void AddButtons(Sprites& out) {
  struct ButtonRow {
    const char* base;
    const char* chinese;
    const char* english;
    Palette palette;
    int width, height;
    // Passed to DrawButton as videoBadge, which puts the play badge before the label.
    bool video;  // the button starts a rewarded video
  };
  const ButtonRow rows[] = {
      {"mainui_dianjikaidou_btn", "点击开斗", "TAP TO FIGHT", palettes::kOrange, 440, 150, false},
      {"mainui_lingqujiangli_btn", "领取奖励", "CLAIM REWARD", palettes::kGreen, 360, 120, false},
      {"mainui_shuangbeishouyi_btn", "双倍收益", "DOUBLE REWARD", palettes::kPurple, 380, 120, true},
      {"mainui_zailaiyixi_btn", "再来一次", "PLAY AGAIN", palettes::kBlue, 360, 120, false},
      {"mainui_jixuzhandou_btn", "继续战斗", "KEEP FIGHTING", palettes::kRed, 380, 120, true},
      {"mainui_fmianfeilingqu_btn", "免费领取", "GET IT FREE", palettes::kGreen, 380, 120, true},
      {"mainui_rangwolai_btn", "让我来", "LET ME!", palettes::kYellow, 360, 120, false},
      {"mainui_xueruo_btn", "削弱对手", "WEAKEN FOE", palettes::kPurple, 300, 100, true},
  };
  for (const ButtonRow& row : rows)
    Bilingual(out, row.base, SpriteKind::Button, row.chinese, row.english, [row](const std::string& label) {
      // The row is captured by value because `rows` is a local array that no longer exists when
      // the sprite is drawn. Its char pointers may be copied freely, since they point at string
      // literals.
      return
          [row, label](TextRenderer& t) { return DrawButton(t, label, row.palette, row.width, row.height, row.video); };
    });
}

void AddLabels(Sprites& out) {
  // Works in three stages: the flag picks the headline's style and gives a factory, the factory
  // takes a label and gives a closure, and the closure draws. Each stage copies what it was given,
  // so the last one depends on nothing that has gone out of scope.
  auto title = [](bool victory) {
    return [victory](const std::string& label) {
      return [victory, label](TextRenderer& t) { return DrawTitle(t, label, victory, 560, 200); };
    };
  };
  Bilingual(out, "mainui_niyingle", SpriteKind::Label, "你赢了", "YOU WIN!", title(true));
  Bilingual(out, "mainui_nishule", SpriteKind::Label, "你输了", "YOU LOSE", title(false));
  Bilingual(out, "mainui_dianjipingmu", SpriteKind::Label, "点击屏幕", "TAP THE SCREEN",
            [](const std::string& label) { return [label](TextRenderer& t) { return DrawHint(t, label, 480, 110); }; });
  // The message contains a line break, and since Bilingual reuses the label as the description,
  // the break is in there as well. Code that prints descriptions one per line will meet it.
  Bilingual(
      out, "mainui_wuguanggao", SpriteKind::Label, "暂无视频\n请稍后再试", "NO VIDEO RIGHT NOW\nPLEASE TRY LATER",
      [](const std::string& label) { return [label](TextRenderer& t) { return DrawNotice(t, label, 560, 200); }; });
  // "VS" reads the same in both languages, so it is added directly and has no "_en" twin.
  out.push_back(
      {"icon", "mainui_vs", SpriteKind::Label, "VS", [](TextRenderer& t) { return DrawVersus(t, "VS", 200, 170); }});
}

// All grades share one size, 340 x 130, so they can replace one another in the same place; only
// the words and the Grade passed to DrawGrade differ.
void AddGrades(Sprites& out) {
  struct GradeRow {
    const char* base;
    const char* chinese;
    const char* english;
    Grade grade;
  };
  const GradeRow rows[] = {
      {"mainui_yiban", "一般", "GOOD", Grade::Ordinary},
      {"mainui_youxiu", "优秀", "GREAT", Grade::Excellent},
      {"mainui_wanmei", "完美", "PERFECT", Grade::Perfect},
  };
  for (const GradeRow& row : rows)
    Bilingual(out, row.base, SpriteKind::Grade, row.chinese, row.english, [row](const std::string& label) {
      return [row, label](TextRenderer& t) { return DrawGrade(t, label, row.grade, 340, 130); };
    });
}

void AddIcons(Sprites& out) {
  // The coin is stamped with a word of its language; both are drawn at the same size.
  Bilingual(out, "mainui_jinbi", SpriteKind::Icon, "金", "$",
            [](const std::string& glyph) { return [glyph](TextRenderer& t) { return DrawCoin(t, glyph, 96); }; });
  // Wordless pictures leave the TextRenderer parameter unnamed: they need no text, but every
  // closure must have the same signature to fit in the table.
  out.push_back(
      Icon("mainui_shixun_btn", "video sign (play triangle)", [](TextRenderer&) { return DrawVideoIcon(96); }));
  out.push_back(Icon("mainui_yinyue_kai", "music switch, on", [](TextRenderer&) { return DrawSpeaker(96, true); }));
  out.push_back(Icon("mainui_yinyue_guan", "music switch, off", [](TextRenderer&) { return DrawSpeaker(96, false); }));
  out.push_back(
      Icon("mainui_shengji_jiantou", "green bobbing up arrow", [](TextRenderer&) { return DrawUpArrow(64, 80); }));
  out.push_back(Icon("mainui_shengji_xiaoguo", "level-up glow with chevrons",
                     [](TextRenderer&) { return DrawLevelUpBurst(160); }));
  out.push_back(Icon("mainui_tili_icon", "stamina heart", [](TextRenderer&) { return DrawHeart(96, false); }));
  out.push_back(Icon("mainui_liliang_icon", "power boxing glove", [](TextRenderer&) { return DrawFist(96, false); }));
  out.push_back(
      Icon("mainui_shuxing_btn", "blank upgrade button plate", [](TextRenderer&) { return DrawBlankPlate(300, 150); }));
  // The track and the three fills below share 400 x 40, so that a fill laid over the track lines
  // up with it. Change the four sizes together; the chapter progress pair below is tied in the
  // same way at 480 x 32.
  out.push_back(Icon("mainui_hp_di", "bar track", [](TextRenderer&) { return DrawBarTrack(400, 40); }));
  out.push_back(Icon("mainui_hp_lv", "player's hit-point fill (green)",
                     [](TextRenderer&) { return DrawBarFill(400, 40, Hex(0x9BF06A), Hex(0x1F9A2A)); }));
  out.push_back(Icon("mainui_hp_hong", "opponent's hit-point fill (red)",
                     [](TextRenderer&) { return DrawBarFill(400, 40, Hex(0xFF8F7E), Hex(0xC41E1E)); }));
  out.push_back(Icon("mainui_hp_huang", "trailing damage fill (yellow)",
                     [](TextRenderer&) { return DrawBarFill(400, 40, Hex(0xFFF6C0), Hex(0xFFB400)); }));
  out.push_back(Icon("mainui_jindu_di", "chapter progress track", [](TextRenderer&) { return DrawBarTrack(480, 32); }));
  out.push_back(Icon("mainui_jindu_tiao", "chapter progress fill (orange)",
                     [](TextRenderer&) { return DrawBarFill(480, 32, Hex(0xFFE27A), Hex(0xFF7A00)); }));
  out.push_back(Icon("mainui_boss_icon", "boss skull badge", [](TextRenderer&) { return DrawBossBadge(96); }));
  out.push_back(Icon("mainui_qipao", "speech bubble without a tail",
                     [](TextRenderer&) { return DrawSpeechBubble(340, 190); }));
  out.push_back(Icon("mainui_qipao_jian", "speech bubble's tail, pointing up",
                     [](TextRenderer&) { return DrawSpeechTail(56, 90); }));
  out.push_back(
      Icon("mainui_zhuli_icon", "boost: flaming boxing glove", [](TextRenderer&) { return DrawFist(120, true); }));
  // The same drawer serves the small gift icon and the large panel picture. Each is drawn at its
  // own size rather than scaled from the other.
  out.push_back(
      Icon("mainui_libao", "gift icon: airdrop crate", [](TextRenderer&) { return DrawAirdrop(160, 187); }));
  out.push_back(Icon("mainui_kongtou", "airdrop panel: crate on a parachute",
                     [](TextRenderer&) { return DrawAirdrop(320, 380); }));
  out.push_back(Icon("mainui_guanbi_btn", "close button (X)", [](TextRenderer&) { return DrawCloseButton(80); }));
  out.push_back(Icon("mainui_huangguan", "gold crown (win)", [](TextRenderer&) { return DrawCrown(160, 120, true); }));
  out.push_back(Icon("mainui_huangguan_hui", "grey cracked crown (loss)",
                     [](TextRenderer&) { return DrawCrown(160, 120, false); }));
  out.push_back(
      Icon("mainui_shengli_guang", "golden light burst (win)", [](TextRenderer&) { return DrawBurst(512, true); }));
  out.push_back(
      Icon("mainui_shibai_guang", "cold grey light burst (loss)", [](TextRenderer&) { return DrawBurst(512, false); }));
  out.push_back(Icon("mainui_jiesuan_guidao", "result track: dark band with gold rims and a dashed road",
                     [](TextRenderer&) { return DrawTrackBand(720, 200); }));
  out.push_back(Icon("mainui_dangqian_kuang", "glowing gold ring round the current head",
                     [](TextRenderer&) { return DrawCurrentRing(180); }));
  out.push_back(Icon("mainui_quantao_dui", "pair of boxing gloves hanging from a nail",
                     [](TextRenderer&) { return DrawGlovePair(240); }));
  out.push_back(Icon("mainui_tanchuang_ka", "side panel card, gold rim, blue face",
                     [](TextRenderer&) { return DrawPanelCard(600, 760); }));
  out.push_back(Icon("mainui_biaoti_dai", "red title ribbon without words",
                     [](TextRenderer&) { return DrawTitleRibbon(520, 120); }));
  out.push_back(
      Icon("mainui_fuhuo_xin", "revive heart with a plus", [](TextRenderer&) { return DrawHeart(160, true); }));
  out.push_back(Icon("mainui_panding_bg", "power gauge arc", [](TextRenderer&) { return DrawGauge(520, 290); }));
  // Drawn pointing straight up. The layout turns it by kNeedleBaseTurnDeg, 143.5 - 90 = 53.5
  // degrees, to reach the start of the arc; a full sweep of 108 degrees clockwise then ends at
  // 143.5 - 108 = 35.5 degrees.
  out.push_back(
      Icon("mainui_panding_zhizhen", "power gauge pointer riding the coloured band", [](TextRenderer&) { return DrawGaugeNeedle(48, 260); }));
  out.push_back(
      Icon("mainui_guide_shou", "tutorial pointing hand", [](TextRenderer&) { return DrawPointingHand(128); }));
  out.push_back(Icon("mainui_guide_jiantou", "tutorial arrow pointing down",
                     [](TextRenderer&) { return DrawGuideArrow(96, 128); }));
  // A nine-slice picture keeps its corners at their drawn size and stretches the parts between
  // them, so 192 is the size of the source picture and not that of the frame on screen.
  out.push_back(Icon("mainui_guide_kuang", "tutorial highlight frame (nine-slice)",
                     [](TextRenderer&) { return DrawHighlightFrame(192); }));
  out.push_back(
      Icon("mainui_tanchuang_di", "panel background (nine-slice)", [](TextRenderer&) { return DrawPanelFrame(192); }));
  Bilingual(out, "mainui_baozhi", SpriteKind::Icon, "格斗日报", "BRAWL DAILY", [](const std::string& masthead) {
    return [masthead](TextRenderer& t) { return DrawNewspaper(t, masthead, 560, 720); };
  });
}

// Adds one entry per sprite listed for a character, taking the name from the list as it stands
// because some names don't follow the usual pattern. All forms of a character share its
// description.
void AddPortraits(Sprites& out) {
  for (const Character& who : Characters())
    for (const PortraitSprite& sprite : who.sprites) {
      // Copied into locals so that the closure holds its own face and form instead of references
      // to the loop variables.
      const Face face = who.face;
      const PortraitForm form = sprite.form;
      out.push_back({"head", sprite.name, SpriteKind::Portrait, who.description,
                     [face, form](TextRenderer&) { return DrawPortrait(face, form); }});
    }
  // The silhouette belongs to no character, so it is added by hand. Its drawer takes pixels
  // instead of a form; asking PortraitSize for the Gray size keeps it equal to the grey heads if
  // that size changes.
  out.push_back({"head", "head_unknown_gray", SpriteKind::Portrait, "grey silhouette with a question mark",
                 [](TextRenderer&) { return DrawUnknownPortrait(PortraitSize(PortraitForm::Gray)); }});
}

// The order of these calls is the order of the entries in the table: buttons, labels, grades,
// icons, then portraits.
Sprites MakeTable() {
  Sprites table;
  AddButtons(table);
  AddLabels(table);
  AddGrades(table);
  AddIcons(table);
  AddPortraits(table);
  return table;
}

}  // namespace

// The names are string literals, so the returned view stays valid for the whole run. With no
// default case, a compiler that checks enum switches can warn when a new kind has no name here.
std::string_view KindName(SpriteKind kind) {
  switch (kind) {
    case SpriteKind::Button:
      return "button";
    case SpriteKind::Label:
      return "label";
    case SpriteKind::Icon:
      return "icon";
    case SpriteKind::Grade:
      return "grade";
    case SpriteKind::Portrait:
      return "portrait";
  }
  // Reached only by a value that matches none of the cases; it also gives every path a return
  // value.
  return "?";
}

// The static local is built once, on the first call, and C++ makes that safe even if several
// threads arrive together. Later calls cost almost nothing, and references to entries stay valid
// because the vector is const and never grows.
const std::vector<SpriteSpec>& SpriteTable() {
  static const std::vector<SpriteSpec> table = MakeTable();
  return table;
}

}  // namespace assetgen
