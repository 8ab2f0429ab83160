// Leaving the scratch screen (the back key, "Gallery", "Restart") with
// scratching that is not in the picture's save asks first: Save, Discard or
// Cancel.
#include <gtest/gtest.h>

#include "panels/obj_msgPanel.h"
#include "platform/render/png.h"
#include "platform/runtime/random.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/ui/text.h"
#include "scratch_fixture.h"
#include "screens/scratch/leave_panel.h"

namespace scratch_test {
namespace {

// The tests scratch the card, try to leave by one of three ways, answer the panel under kLeave,
// then check whether the screen was left and what is on disk. The fixture's mask() is the
// reference throughout: it is read before the press and compared afterwards with the card or with
// the red channel of the state file. The screen's id, also taken before the press, tells a
// reloaded screen from one that stayed.
const std::string kLeave = "Canvas/LeavePanel";

class LeavePanelTest : public ScratchScreenTest {
 protected:
  enum class Way { BackKey, Restart, Gallery };
  void press(Way way) {
    // Opening the scratch screen again draws a number to choose its interstitial, so the draw is
    // fixed before the press: 100 is below 900 and goes to the video service.
    pel::random::script({100});
    switch (way) {
      case Way::BackKey: pressBackKey(); break;
      case Way::Restart: tap(kRows + "RestartButton"); break;
      case Way::Gallery: tap(kRows + "BackButton"); break;
    }
  }
  // True when the way was taken: the gallery asked for, or a new screen.
  bool left(Way way, std::uint64_t screenBefore) {
    // The scene change takes effect in the next frame, so one must run before looking. The gallery
    // shows by its scene name, but the back key and Restart open the same scene again, where only
    // a new ui() id proves the reload.
    frame();
    if (way == Way::Gallery) return sceneName() == "S_Main";
    return sceneName() == "S_fingerEdit" && ui()->id() != screenBefore;
  }
  void save() {
    tap(kRows + "SaveButton");
    tap("Canvas/SavePanel/Window/OKButton");
  }
  // The red value of each pixel in the saved PNG, in a form comparable with mask(). A missing or
  // undecodable file gives an empty vector, which cannot equal a scratched mask.
  std::vector<int> stateRed() {
    std::vector<std::uint8_t> bytes;
    if (!pel::files::readBytes(stateFile(), bytes)) return {};
    auto texture = pel::png::decodeTexture(bytes);
    if (!texture) return {};
    std::vector<int> red;
    const std::vector<std::uint8_t> rgba = texture->rgba8();
    for (std::size_t i = 0; i < rgba.size(); i += 4) red.push_back(rgba[i]);
    return red;
  }
};

TEST_F(LeavePanelTest, UnsavedScratchingAsksAndEachAnswerDoesWhatItSays) {
  enum class Answer { Cancel, BackKey, Discard, Save };
  struct Case {
    const char* name;
    Way way;
    Answer answer;
  };
  const Case cases[] = {
      {"back key, cancel", Way::BackKey, Answer::Cancel},
      {"back key, back key again", Way::BackKey, Answer::BackKey},
      {"back key, discard", Way::BackKey, Answer::Discard},
      {"restart, save", Way::Restart, Answer::Save},
      {"restart, discard", Way::Restart, Answer::Discard},
      {"gallery, cancel", Way::Gallery, Answer::Cancel},
      {"gallery, save", Way::Gallery, Answer::Save},
      {"gallery, discard", Way::Gallery, Answer::Discard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder and default records; otherwise the state file and save mark
    // left by "restart, save" would still be there for "restart, discard", which expects no file.
    pel::test::TempDataFolder data;
    util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
    open();
    strokeAcross(0.5f);
    const std::vector<int> scratched = mask();
    const std::uint64_t screen = ui()->id();
    press(c.way);
    frame();
    ASSERT_TRUE(shown(kLeave)) << "the press asks first";
    EXPECT_EQ(ui()->id(), screen);
    EXPECT_EQ(mask(), scratched);

    switch (c.answer) {
      case Answer::Cancel: tap(kLeave + "/Window/CancelButton"); break;
      // A second back key counts as Cancel, not as another request to leave.
      case Answer::BackKey: pressBackKey(); break;
      case Answer::Discard: tap(kLeave + "/Window/DiscardButton"); break;
      case Answer::Save: tap(kLeave + "/Window/SaveButton"); break;
    }
    EXPECT_FALSE(shown(kLeave));
    const bool stays = c.answer == Answer::Cancel || c.answer == Answer::BackKey;
    if (c.answer == Answer::Save) {
      EXPECT_EQ(stateRed(), scratched) << "saved before leaving";
      EXPECT_EQ(util_SaveData::chkSaveInfo(100000), 1);
    } else {
      EXPECT_FALSE(pel::files::fileExists(stateFile()));
    }
    // Runs a frame even when the player stays, so a leave that was wrongly requested would show
    // here and in the two checks below.
    EXPECT_EQ(left(c.way, screen), !stays);
    if (stays) {
      EXPECT_EQ(mask(), scratched);
      EXPECT_EQ(ui()->id(), screen);
    }
  }
}

TEST_F(LeavePanelTest, NothingToLoseLeavesAtOnce) {
  struct Case {
    const char* name;
    Way way;
    bool scratchAndSave;
    bool eraseItAll;
  };
  const Case cases[] = {
      {"untouched cover, back key", Way::BackKey, false, false},
      {"untouched cover, gallery", Way::Gallery, false, false},
      {"saved and unchanged, restart", Way::Restart, true, false},
      {"saved and unchanged, gallery", Way::Gallery, true, false},
      {"scratched and painted back whole, restart", Way::Restart, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pel::test::TempDataFolder data;
    util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
    open();
    if (c.scratchAndSave) {
      strokeAcross(0.5f);
      save();
    }
    if (c.eraseItAll) {
      strokeAcross(0.5f);
      // The strokes happened but the cover is whole again and nothing was saved: what counts is
      // how the card looks now, not that it was touched.
      card()->ClearInstantly();
    }
    const std::uint64_t screen = ui()->id();
    press(c.way);
    EXPECT_FALSE(shown(kLeave));
    EXPECT_TRUE(left(c.way, screen));
  }
}

// Scratching over a loaded state that differs from it asks; Save that fails
// says so and keeps the player on the screen with the strokes.
TEST_F(LeavePanelTest, ChangesAfterASaveAskAndAFailedSaveStays) {
  open();
  strokeAcross(0.5f);
  save();
  // A stroke at another height makes the card differ from the state just saved, so the earlier
  // save does not spare the question.
  strokeAcross(0.7f);
  const std::vector<int> scratched = mask();
  const std::uint64_t screen = ui()->id();
  press(Way::Gallery);
  ASSERT_TRUE(shown(kLeave));

  // The state file's place is taken: the save cannot be written.
  pel::files::deleteFile(stateFile());
  // The file must go first, since a folder cannot take a name in use. The inner folder keeps the
  // outer one from being empty, so a file can neither be written at that path nor renamed over it.
  pel::files::createFolder(stateFile() + "/inside");
  tap(kLeave + "/Window/SaveButton");
  // The question closes even though the save failed; the message panel takes its place and the
  // gallery is not opened.
  EXPECT_FALSE(shown(kLeave));
  EXPECT_TRUE(shown("Canvas/MessagePanel"));
  EXPECT_FALSE(left(Way::Gallery, screen));
  EXPECT_EQ(ui()->id(), screen);
  EXPECT_EQ(mask(), scratched);
}

}  // namespace
}  // namespace scratch_test
