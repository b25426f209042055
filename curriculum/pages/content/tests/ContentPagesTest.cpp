// The content pages from their shipped templates, played by the page host as the unit player plays
// them: completion at every refresh, pictures fitted to their proportions, texts in their order, a
// failing or late picture, and the video page's preparation and play button.
#include <gtest/gtest.h>

#include "curriculum/pages/content/ContentPages.h"
#include "curriculum/player/testing/PageHost.h"
#include "platform/core/objects/GameObject.h"

namespace Curriculum {
namespace {

// Adds nothing to the host; it only gives these tests their suite name.
class ContentPages : public testing::PageHost {};

// Each kind is opened, shown, left and shown again, so two refreshes must give exactly two
// callbacks.
TEST_F(ContentPages, EveryRefreshOfEachKindCallsBackTrueAndTheOpeningNever) {
  const char* pages[] = {
      R"({"template_key": "unit_title", "path": "CurriculumDatas/Images/Pages/first_steps_u01_title", "title": "unit_title_hello_led", "source": "unit_source_kivo_team"})",
      R"({"template_key": "image_only", "path": "CurriculumDatas/Images/Pages/led_on_breadboard"})",
      R"({"template_key": "image_and_text", "path": "CurriculumDatas/Images/Pages/led_legs", "title": "page_led_legs_title", "content": "page_led_legs_content"})",
      R"({"template_key": "indicator", "title": "section_check", "content": "section_check_content", "menu_icon": "icon_quiz"})",
  };
  for (const char* json : pages) {
    // Cleared for each page, so the counts below belong to this page alone.
    callbacks.clear();
    std::shared_ptr<CurriculumTemplateData> record = Record(json);
    KIVO::Frame* frame = OpenKind(record->templateKey, record);
    ASSERT_TRUE(frame) << json;
    // Leaves time for the picture load started by the opening, so the empty list also covers what
    // runs after OnOpen returns.
    Seconds(0.2);
    EXPECT_FALSE(frame->gameObject()->activeSelf()) << "left inactive after the opening";
    EXPECT_TRUE(callbacks.empty()) << json;
    Show();
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    Leave();
    EXPECT_FALSE(frame->gameObject()->activeSelf());
    // The second showing proves that completion is reported again, not just the first time.
    Show();
    EXPECT_EQ(callbacks, (std::vector<bool>{true, true})) << json;
    engine::Object::Destroy(frame->gameObject());
  }
  // Checked after the loop, so one such log line from any of the kinds fails the test.
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("Not Found"), std::string::npos) << line;
}

TEST_F(ContentPages, APictureAndTextPageFitsThePictureThenSetsItsTexts) {
  auto* page = dynamic_cast<SubPage_ImageAndTextTemplate*>(OpenKind("image_and_text", Record(
      R"({"template_key": "image_and_text", "path": "CurriculumDatas/Images/Pages/led_legs", "title": "page_led_legs_title", "content": "page_led_legs_content"})")));
  ASSERT_TRUE(page);
  // Waiting for the sprite is enough for the checks below: ShowContents sets the sprite, the ratio
  // and both texts without suspending in between.
  ASSERT_TRUE(Until([&] { return page->image->sprite != nullptr; }));
  EXPECT_NEAR(page->fitter->aspectRatio, 1600.0f / 900.0f, 1e-5) << "a 1600 × 900 picture";
  EXPECT_EQ(page->text_Title->text, "The two legs of an LED");
  EXPECT_EQ(page->text_Description->text, "The long leg goes to +, the short leg to -.");
}

TEST_F(ContentPages, TheUnitTitleShowsAtOnceAndItsSourceLineAfterThePicture) {
  auto* page = dynamic_cast<SubPage_UnitTitleTemplate*>(OpenKind("unit_title", Record(
      R"({"template_key": "unit_title", "path": "CurriculumDatas/Images/Pages/first_steps_u01_title", "title": "unit_title_hello_led", "source": "unit_source_kivo_team"})")));
  ASSERT_TRUE(page);
  // No wait before this check, because OnOpen sets the title itself before it starts the picture
  // load.
  EXPECT_EQ(page->text_Title->text, "Hello, LED");
  EXPECT_EQ(page->text_Source->text, "") << "not before the picture";
  // The source line is the last thing ShowContents sets, so once it is there the sprite and the
  // ratio can be checked too.
  ASSERT_TRUE(Until([&] { return !page->text_Source->text.empty(); }));
  EXPECT_TRUE(page->image->sprite);
  EXPECT_EQ(page->text_Source->text, "Source: the Kivo team");
  // This picture has the same proportions as a 1600 × 900 one, 64 / 36 being about 1.778.
  EXPECT_NEAR(page->fitter->aspectRatio, 64.0f / 36.0f, 1e-5);
}

TEST_F(ContentPages, ASectionPageShowsItsTextsAtTheOpening) {
  auto* page = dynamic_cast<SubPage_IndicatorTemplate*>(OpenKind("indicator", Record(
      R"({"template_key": "indicator", "title": "section_meet_the_led", "content": "section_meet_the_led_content", "menu_icon": "icon_book"})")));
  ASSERT_TRUE(page);
  // Checked straight after the opening, since this controller sets both texts inside OnOpen.
  EXPECT_EQ(page->text_TemplateName->text, "Meet the LED");
  EXPECT_EQ(page->text_Description->text, "Find out what an LED is and how it lights up.");
}

TEST_F(ContentPages, AFailingPictureStillSetsTheTexts) {
  auto* page = dynamic_cast<SubPage_ImageAndTextTemplate*>(OpenKind("image_and_text", Record(
      R"({"template_key": "image_and_text", "path": "CurriculumDatas/Images/Pages/none", "title": "page_led_legs_title", "content": "page_led_legs_content"})")));
  ASSERT_TRUE(page);
  // The description is set after the title, so waiting for it covers both.
  ASSERT_TRUE(Until([&] { return !page->text_Description->text.empty(); }));
  EXPECT_EQ(page->text_Title->text, "The two legs of an LED");
  // A null sprite is never passed to SetImage, so the image stays as empty as it was.
  EXPECT_FALSE(page->image->sprite);
  auto* title = dynamic_cast<SubPage_UnitTitleTemplate*>(OpenKind("unit_title", Record(
      R"({"template_key": "unit_title", "path": "CurriculumDatas/Images/Pages/none", "title": "unit_title_hello_led", "source": "unit_source_kivo_team"})")));
  ASSERT_TRUE(title);
  // The source line follows the picture on this page, so it shows that the coroutine went on after
  // the failed load.
  EXPECT_TRUE(Until([&] { return title->text_Source->text == "Source: the Kivo team"; }));
  Show();
  // One Show in this test, hence a single entry.
  EXPECT_EQ(callbacks, (std::vector<bool>{true})) << "the page still reports completion";
}

TEST_F(ContentPages, APageDestroyedBeforeItsPictureArrivesIsLeftAlone) {
  KIVO::Frame* frame = OpenKind("image_and_text", Record(
      R"({"template_key": "image_and_text", "path": "CurriculumDatas/Images/Pages/led_legs", "title": "page_led_legs_title", "content": "page_led_legs_content"})"));
  ASSERT_TRUE(frame);
  // The destroy takes effect at the end of the frame in which the picture may arrive.
  auto* view = dynamic_cast<SubPage_ImageAndTextTemplate*>(frame);
  // Plain pointers, taken before the destroy, for the handlers below to read the widgets while
  // they are being destroyed.
  engine::Image* image = view->image.Get();
  engine::Text* title = view->text_Title.Get();
  engine::Object::Destroy(frame->gameObject());
  // The widgets no longer exist when the test checks the result, so the handlers record it here,
  // and a true from one is kept by the other.
  bool touched = false;
  image->OnDestroyed([&] { touched = touched || image->sprite != nullptr; });
  title->OnDestroyed([&] { touched = touched || !title->text.empty(); });
  // Long enough for both the destroy and a late picture to take place before the flag is read.
  Seconds(0.5);
  EXPECT_FALSE(touched);
}

TEST_F(ContentPages, TheVideoPagePreparesThenPlaysOnItsButton) {
  // Registers the clip under the same address that PrepareVideo is given further down.
  engine::VideoPlayer::SetClip("Videos/led.mp4", {12.0});
  // Opened by its prefab address and with no record, because no template key leads to this page.
  auto* page = dynamic_cast<SubPage_VideoOnlyTemplate*>(OpenAddress("Assets/Prefabs/Frames/SubPage_VideoOnlyTemplate", nullptr));
  ASSERT_TRUE(page);
  Show();
  EXPECT_TRUE(callbacks.empty()) << "the video page reports nothing";
  // The click runs through the button's listener and OnClickPlay to Play, which returns early
  // while the player is unprepared.
  page->button_Play->onClick.Invoke();
  EXPECT_FALSE(page->videoPlayer->isPlaying()) << "nothing before the preparation";
  EXPECT_TRUE(page->button_Play->gameObject()->activeSelf());

  page->PrepareVideo("Videos/led.mp4");
  ASSERT_TRUE(Until([&] { return page->videoPlayer->isPrepared(); }));
  // The player can report itself prepared before the page's coroutine has resumed; this gives the
  // coroutine time to log and hand over the texture.
  Seconds(0.1);
  EXPECT_TRUE(log.Contains("Complete to prepare video"));
  EXPECT_EQ(page->rawImage_Video->texture, page->videoPlayer->texture());
  page->button_Play->onClick.Invoke();
  EXPECT_TRUE(page->videoPlayer->isPlaying());
  EXPECT_FALSE(page->button_Play->gameObject()->activeSelf());
  EXPECT_FALSE(page->image_Background->activeSelf());
}

}  // namespace
}  // namespace Curriculum
