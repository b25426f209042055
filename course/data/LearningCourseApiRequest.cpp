/*
 * Turns server replies into course records and serves guests from texts stored in preferences.
 * Reads such as GetChaptersData first choose the guest or the server path; the server path awaits
 * Get and hands the JSON to a parser that throws at the first member it cannot accept. Parsers
 * work on references into the reply, so the reply stays in a local until they finish. The seeding
 * calls fetch for a guest too and write the cache that later guest reads use. Positions in a
 * step's progress list carry meaning, shared by the block-coding parser and the guest marking
 * code.
 */
#include "course/data/LearningCourseApiRequest.h"

#include <cmath>
#include <limits>

#include "app/network/api/KivoApiRequest.h"
#include "app/user/UserManager.h"
#include "platform/core/log/Log.h"
#include "platform/device/prefs/Prefs.h"

namespace LearningCourse::Common {

namespace {

using Json = KIVO::KivoApiRequest::Json;

[[noreturn]] void Fail(const std::string& what) { throw LearningCourseApiError("learning-course reply: " + what); }

// Null means absent, or that the parent is no object. A member holding JSON null is still found,
// so callers that allow null must test for it themselves.
const Json* Find(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// The result refers into the object passed in and is valid only as long as that object lives.
const Json& Member(const Json& object, const char* name) {
  if (!object.is_object()) Fail(std::string("an object was expected around \"") + name + "\"");
  const Json* found = Find(object, name);
  if (!found) Fail(std::string("no member \"") + name + "\"");
  return *found;
}

// A number as an integer, its fraction dropped; beyond 32 bits or of another kind fails.
int IntOf(const Json& value, const char* name) {
  if (!value.is_number()) Fail(std::string("\"") + name + "\" is no number");
  // The fraction goes before the range test, so 2147483647.9 becomes 2147483647 and passes.
  double number = std::trunc(value.get<double>());
  // Whole numbers are compared as integers. The unsigned case comes first because a value above
  // the signed 64-bit range would wrap when read as int64_t: 18446744073709551615 would turn into
  // -1 and seem to fit.
  if (value.is_number_integer()) {
    bool fits = value.is_number_unsigned()
                    ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                    : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                          value.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) Fail(std::string("\"") + name + "\" lies beyond 32 bits");
    return static_cast<int>(value.get<int64_t>());
  }
  // Written as a negated range test so that NaN, which fails every comparison, is refused before
  // the cast.
  if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
    Fail(std::string("\"") + name + "\" lies beyond 32 bits");
  return static_cast<int>(number);
}

int IntMember(const Json& object, const char* name) { return IntOf(Member(object, name), name); }

// A boolean is the element's JSON boolean; any other value reads as false.
bool BoolOf(const Json& value) { return value.is_boolean() && value.get<bool>(); }

std::string StringMember(const Json& object, const char* name) {
  const Json& value = Member(object, name);
  if (!value.is_string()) Fail(std::string("\"") + name + "\" is no string");
  return value.get<std::string>();
}

// The array member name; null when it is absent or null.
const Json* OptionalArray(const Json& object, const char* name) {
  const Json* value = Find(object, name);
  if (!value || value->is_null()) return nullptr;
  if (!value->is_array()) Fail(std::string("\"") + name + "\" is no array");
  return value;
}

// AddProgress: the booleans of an array member, appended; absent or null adds nothing.
template <class Flag>
void AddProgress(std::vector<Flag>& progress, const Json& object, const char* name) {
  if (const Json* list = OptionalArray(object, name))
    for (const Json& flag : *list) progress.push_back(BoolOf(flag));
}

// CheckSubContent: null gives an element without a value, anything else its boolean.
std::optional<bool> CheckSubContent(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return BoolOf(value);
}

// The reply envelope: a reply without "data" throws here, before any record is built.
const Json& DataOf(const Json& reply) { return Member(reply, "data"); }

const Json& ArrayMember(const Json& object, const char* name) {
  const Json& value = Member(object, name);
  if (!value.is_array()) Fail(std::string("\"") + name + "\" is no array");
  return value;
}

// The list order is fixed: index 0 is the video, 1 the circuit, and the coding lectures follow
// from 2. MarkLocalContentComplete writes to 0 and 1 by number. Steps 101 and 102 are
// certifications and hold only their own flags.
LearningStepApiData GetBlockCodingStepApiData(const Json& element) {
  LearningStepApiData step;
  step.id = IntMember(element, "stepId");
  step.order = IntMember(element, "stepOrder");
  if (step.id == 101 || step.id == 102) {
    AddProgress(step.isCompleteContents, element, "certificationProgress");
  } else {
    // "video" and "circuit" must be present but may be null. Null still takes its slot: video
    // null, circuit true and lectures [true, false] give [none, true, true, false].
    step.isCompleteContents.push_back(CheckSubContent(Member(element, "video")));
    step.isCompleteContents.push_back(CheckSubContent(Member(element, "circuit")));
    AddProgress(step.isCompleteContents, element, "codingLecturesProgress");
  }
  return step;
}

LearningStepApiData GetKivoKitStepApiData(const Json& element) {
  LearningStepApiData step;
  step.id = IntMember(element, "id");
  step.order = IntMember(element, "order");
  AddProgress(step.isCompleteContents, element, "userProgress");
  return step;
}

// Stands in only when a step has no "order" member; an "order" of null is found and fails as no
// number.
constexpr int DEFAULT_CLANGUAGE_ORDER = 100;

LearningStepApiData GetCLanguageStepApiData(const Json& element) {
  LearningStepApiData step;
  // The mere presence of "skipId" decides, so it is tested before "stepId" is required.
  if (Find(element, "skipId")) {
    // A skip test: its place on the map only.
    step.id = IntMember(element, "skipId");
    step.order = IntMember(element, "order");
    return step;
  }
  step.id = IntMember(element, "stepId");
  step.order = Find(element, "order") ? IntMember(element, "order") : DEFAULT_CLANGUAGE_ORDER;
  if (step.id == 103) {
    AddProgress(step.isCompleteContents, element, "certificationProgress");
  } else {
    // Lessons and example projects go to separate lists, so neither shifts the positions of the
    // other.
    AddProgress(step.isCompleteContents, element, "lessonProgress");
    AddProgress(step.isCompleteExampleContents, element, "exampleProjectProgress");
  }
  return step;
}

// GetApiLinker: the link of the member, when the links object has it.
void AddApiLinker(std::vector<ApiLinker>& links, const Json& linksObject, const char* name, ContentType type) {
  const Json* link = Find(linksObject, name);
  if (!link) return;
  // A link that is present must be an object with a string "href"; a null link fails the whole
  // reply.
  links.emplace_back(type, StringMember(*link, "href"));
}

ChapterDTO ChapterOf(const Json& element) {
  ChapterDTO chapter;
  chapter.id = IntMember(element, "id");
  const Json& links = Member(element, "links");
  if (!links.is_object()) Fail("\"links\" is no object");
  AddApiLinker(chapter.links, links, "videos", ContentType::VIDEO);
  AddApiLinker(chapter.links, links, "practices", ContentType::PRACTICE);
  AddApiLinker(chapter.links, links, "lessons", ContentType::LESSON);
  // Both sources feed one list, lesson flags first: lessons [true, false] and userProgress [true]
  // give [true, false, true]. Swapping the two steps would change what each position stands for.
  if (const Json* contents = Find(element, "contentsProgress"); contents && !contents->is_null()) {
    if (!contents->is_object()) Fail("\"contentsProgress\" is no object");
    AddProgress(chapter.progress, *contents, "lessons");
  }
  AddProgress(chapter.progress, element, "userProgress");
  return chapter;
}

std::vector<ChapterDTO> ChaptersOf(const Json& reply) {
  const Json& data = DataOf(reply);
  std::vector<ChapterDTO> chapters;
  for (const Json& element : ArrayMember(data, "chapters")) chapters.push_back(ChapterOf(element));
  if (!Find(data, "certificates")) return chapters;
  // Certificates are inserted in reply order, and each position counts the ones already inserted.
  // With chapters A, B and certificates at 1 and 3, the list becomes A, c1, B and then A, c1, B,
  // c2. In the reverse order, 3 would exceed the size of 2 and fail.
  for (const Json& element : ArrayMember(data, "certificates")) {
    ChapterDTO certificate;
    certificate.id = IntMember(element, "id");
    AddProgress(certificate.progress, element, "userProgress");
    int at = IntMember(element, "chapterOrder");
    // A position equal to the size is allowed and appends.
    if (at < 0 || static_cast<size_t>(at) > chapters.size())
      Fail("\"chapterOrder\" " + std::to_string(at) + " lies outside a list of " + std::to_string(chapters.size()));
    chapters.insert(chapters.begin() + at, std::move(certificate));
  }
  return chapters;
}

std::vector<PracticeData> PracticesOf(const Json& reply) {
  std::vector<PracticeData> practices;
  for (const Json& element : ArrayMember(DataOf(reply), "practices")) {
    std::optional<int> circuitId;
    // "circuit" must be present; null means the practice has none, and the id stays empty.
    if (const Json& circuit = Member(element, "circuit"); !circuit.is_null()) circuitId = IntMember(circuit, "id");
    std::vector<MissionData> missions;
    // Missions are optional: absent, null or another kind gives an empty list. Once there is an
    // array, each mission must be complete in shape or the reply fails.
    if (const Json* list = Find(element, "missions"); list && list->is_array()) {
      for (const Json& mission : *list) {
        const Json& user = Member(mission, "user");
        missions.emplace_back(IntMember(mission, "id"), BoolOf(Member(user, "complete")), StringMember(user, "href"));
      }
    }
    practices.emplace_back(IntMember(element, "id"), "", IntMember(element, "difficulty"), circuitId, std::move(missions));
  }
  return practices;
}

LearningStepContentApiData ContentOf(const Json& reply) {
  const Json& data = DataOf(reply);
  LearningStepContentApiData content;
  content.video = CheckSubContent(Member(data, "video"));
  content.circuit = CheckSubContent(Member(data, "circuit"));
  // Unlike "video" and "circuit", the lectures may be missing or of another kind, which leaves the
  // list empty.
  if (const Json* lectures = Find(data, "codingLectures"); lectures && lectures->is_array())
    for (const Json& lecture : *lectures)
      content.codingMissions.emplace_back(CodingMission{IntMember(lecture, "codingLectureId"), BoolOf(Member(lecture, "complete"))});
  return content;
}

// Fills the first "{0}" only. The pattern must contain it, since replacing at a position that was
// not found throws std::out_of_range.
std::string Path(const char* pattern, int id) {
  std::string path(pattern);
  path.replace(path.find("{0}"), 3, std::to_string(id));
  return path;
}

// The path is taken by value so that the coroutine owns it while suspended. The token is read anew
// for each request, so a changed user is picked up by the next call.
engine::Task<Json> Get(std::string path) {
  KIVO::KivoApiRequest request;
  request.SetToken(KIVO::UserManager::Instance()->UserToken);
  co_return co_await request.GetAsync(std::move(path));
}

// A cached text read by the record reader; absent or empty gives none, and so does a text of the
// wrong shape, which is logged and left as it is.
template <class Read>
auto ReadCache(const std::string& key, Read read) -> decltype(read(std::string())) {
  // The return type is the reader's own, so a reader must return an optional for the empty results
  // here to compile.
  if (!engine::Prefs::HasKey(key)) return std::nullopt;
  std::string text = engine::Prefs::GetString(key);
  if (text.empty()) return std::nullopt;
  auto records = read(text);
  if (!records) engine::Log::Warning("The guest cache \"" + key + "\" holds no readable records; it is left as it is");
  return records;
}

// Runs before an href from a reply becomes a request path, because Get attaches the user's token.
void CheckHref(const std::string& href) {
  if (!LearningCourseApiRequest::IsSafeHref(href)) Fail("the practice link \"" + href + "\" is no API path");
}

}  // namespace

bool LearningCourseApiRequest::IsSafeHref(const std::string& href) {
  if (href.empty() || href[0] != '/' || (href.size() > 1 && href[1] == '/')) return false;
  // The bytes are taken as unsigned: where char is signed, UTF-8 bytes above 0x7f would be
  // negative and be refused as control characters.
  for (unsigned char c : href)
    if (c == '\\' || c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool LearningCourseApiRequest::IsGuest() { return KIVO::UserManager::Instance()->CurrentUser().IsAnonymous(); }

// The parser is chosen before the guest test, so an unknown course gives none without touching the
// cache or the server.
engine::Task<std::optional<std::vector<LearningStepApiData>>> LearningCourseApiRequest::GetLearningSteps(int courseId) {
  LearningStepApiData (*parse)(const Json&) = nullptr;
  switch (courseId) {
    case BLOCK_CODING_COURSE_ID: parse = &GetBlockCodingStepApiData; break;
    case KIT_COURSE_ID: parse = &GetKivoKitStepApiData; break;
    case CLANGUAGE_COURSE_ID: parse = &GetCLanguageStepApiData; break;
    default: co_return std::nullopt;
  }
  if (IsGuest()) co_return GetLocalApiStepData(courseId);
  Json reply = co_await Get(Path("/user/courses/{0}/progress", courseId));
  std::vector<LearningStepApiData> steps;
  // Here "data" is itself the array; in the other replies it is an object that holds the list.
  for (const Json& element : ArrayMember(reply, "data")) steps.push_back(parse(element));
  co_return steps;
}

engine::Task<std::optional<LearningStepContentApiData>> LearningCourseApiRequest::GetLearningStepContents(int stepId) {
  if (IsGuest()) co_return GetLocalApiContentData(stepId);
  Json reply = co_await Get(Path("/user/v1/steps/{0}", stepId));
  co_return ContentOf(reply);
}

// There is no guest branch, so this always asks the server, and the course is fixed to the C
// course. Path fills "{0}" and leaves "{1}" for the next line: chapter 7 gives
// "/user/courses/3/chapters/7/lessons".
engine::Task<std::vector<LessonDTO>> LearningCourseApiRequest::GetChapterLessons(int chapterId) {
  std::string path = Path("/user/courses/{0}/chapters/{1}/lessons", CLANGUAGE_COURSE_ID);
  path.replace(path.find("{1}"), 3, std::to_string(chapterId));
  Json reply = co_await Get(std::move(path));
  std::vector<LessonDTO> lessons;
  for (const Json& element : ArrayMember(DataOf(reply), "lessons")) {
    const Json& user = Member(element, "user");
    const Json* type = Find(element, "type");
    // A missing or non-string "type" counts as not theory, while "user" with its "href" is
    // required.
    lessons.push_back(LessonDTO{IntMember(element, "id"), type && type->is_string() && type->get<std::string>() == "theory",
                                BoolOf(Member(user, "complete")), ApiLinker(ContentType::LESSON, StringMember(user, "href"))});
  }
  co_return lessons;
}

// Does not test for a guest, which lets CreateNewLocalChapterData use it to fill the guest cache.
engine::Task<std::vector<ChapterDTO>> LearningCourseApiRequest::FetchChapters(int courseId) {
  Json reply = co_await Get(Path("/user/courses/{0}/chapters/progress", courseId));
  co_return ChaptersOf(reply);
}

engine::Task<std::vector<PracticeData>> LearningCourseApiRequest::FetchPractices(std::string href) {
  // Checked here as well as in GetPracticeContents, since CreateNewLocalPracticeData comes
  // straight to this method.
  CheckHref(href);
  Json reply = co_await Get(href);
  co_return PracticesOf(reply);
}

engine::Task<std::optional<std::vector<ChapterDTO>>> LearningCourseApiRequest::GetChaptersData(int courseId) {
  if (IsGuest()) co_return GetLocalApiChapterData(courseId);
  co_return co_await FetchChapters(courseId);
}

engine::Task<std::optional<std::vector<PracticeData>>> LearningCourseApiRequest::GetPracticeContents(std::string href) {
  // Comes before the guest test, so a refused link fails for guests too instead of looking like an
  // empty cache.
  CheckHref(href);
  if (IsGuest()) co_return GetLocalApiPracticeData(href);
  co_return co_await FetchPractices(std::move(href));
}

engine::Task<> LearningCourseApiRequest::CreateNewLocalChapterData(int courseId) {
  // The fetch finishes before anything is stored; if it throws, the earlier cache stays as it was.
  std::vector<ChapterDTO> chapters = co_await FetchChapters(courseId);
  engine::Prefs::SetString(LOCAL_CHAPTER_KEY + std::to_string(courseId), ToCacheText(chapters));
}

engine::Task<> LearningCourseApiRequest::CreateNewLocalPracticeData(std::string href) {
  // The href is copied, not moved, because the next line needs it for the key.
  std::vector<PracticeData> practices = co_await FetchPractices(href);
  engine::Prefs::SetString(LOCAL_PRACTICE_KEY + href, ToCacheText(practices));
}

engine::Task<> LearningCourseApiRequest::ChangeLearningStepContentToComplete(int courseId, int stepId,
                                                                              std::string contentName) {
  // courseId matters only to a guest, whose step list is stored per course; the server path needs
  // just the step.
  if (IsGuest()) {
    MarkLocalContentComplete(courseId, stepId, contentName);
    co_return;
  }
  KIVO::KivoApiRequest request;
  request.SetToken(KIVO::UserManager::Instance()->UserToken).AddField("complete", contentName);
  co_await request.PostAsync(Path("/user/steps/{0}", stepId));
}

// Loads both stored records, changes the copies and writes them back. If either cannot be read,
// nothing is written, so the two records do not drift apart.
void LearningCourseApiRequest::MarkLocalContentComplete(int courseId, int stepId, const std::string& contentName) {
  std::optional<std::vector<LearningStepApiData>> steps = GetLocalApiStepData(courseId);
  std::optional<LearningStepContentApiData> content = GetLocalApiContentData(stepId);
  if (!steps || !content) return;
  // Returns a pointer into the loaded list, valid because nothing is added or removed before the
  // list is stored.
  auto entryOf = [&steps](int id) -> LearningStepApiData* {
    for (LearningStepApiData& step : *steps)
      if (step.id == id) return &step;
    return nullptr;
  };
  // A missing entry or a list too short for the index is passed over; the list is never grown.
  auto mark = [](LearningStepApiData* step, size_t index) {
    if (step && step->isCompleteContents.size() > index) step->isCompleteContents[index] = true;
  };
  if (contentName == "video") {
    content->video = true;
    mark(entryOf(stepId), 0);
  } else if (contentName == "circuit") {
    content->circuit = true;
    mark(entryOf(stepId), 1);
  }
  engine::Prefs::SetString(LOCAL_CONTENT_KEY + std::to_string(stepId), ToCacheText(*content));
  // Also sets the second flag of entry 101. For step 2 and "video", this sets index 0 of entry 2
  // and index 1 of entry 101; for step 3 it happens with "circuit" too. It must precede the store
  // below, or the change would be lost.
  if (stepId == 3 || contentName == "video") mark(entryOf(CERTIFICATION_BASIC_ID), 1);
  engine::Prefs::SetString(LOCAL_STEP_KEY + std::to_string(courseId), ToCacheText(*steps));
}

// This and the three tests below look only for the key. A stored text that is empty or unreadable
// still counts as initialized, although the matching read returns none.
bool LearningCourseApiRequest::IsLocalStepDataInitialized(int courseId) const {
  return engine::Prefs::HasKey(LOCAL_STEP_KEY + std::to_string(courseId));
}
bool LearningCourseApiRequest::IsLocalContentDataInitialized(int stepId) const {
  return engine::Prefs::HasKey(LOCAL_CONTENT_KEY + std::to_string(stepId));
}
bool LearningCourseApiRequest::IsLocalChapterDataInitialized(int courseId) const {
  return engine::Prefs::HasKey(LOCAL_CHAPTER_KEY + std::to_string(courseId));
}
bool LearningCourseApiRequest::IsLocalPracticeDataInitialized(const std::string& href) const {
  return engine::Prefs::HasKey(LOCAL_PRACTICE_KEY + href);
}

// Each of these readers builds the same key as its writer, so a prefix or suffix must change in
// both places.
std::optional<std::vector<LearningStepApiData>> LearningCourseApiRequest::GetLocalApiStepData(int courseId) const {
  return ReadCache(LOCAL_STEP_KEY + std::to_string(courseId), &StepsFromCacheText);
}
std::optional<LearningStepContentApiData> LearningCourseApiRequest::GetLocalApiContentData(int stepId) const {
  return ReadCache(LOCAL_CONTENT_KEY + std::to_string(stepId), &ContentFromCacheText);
}
std::optional<std::vector<ChapterDTO>> LearningCourseApiRequest::GetLocalApiChapterData(int courseId) const {
  return ReadCache(LOCAL_CHAPTER_KEY + std::to_string(courseId), &ChaptersFromCacheText);
}
// The whole href is part of the key, so two spellings of one link are separate entries.
std::optional<std::vector<PracticeData>> LearningCourseApiRequest::GetLocalApiPracticeData(const std::string& href) const {
  return ReadCache(LOCAL_PRACTICE_KEY + href, &PracticesFromCacheText);
}

}  // namespace LearningCourse::Common
