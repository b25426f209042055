// The learning-course server for the course tests, on engine::testing::LoopbackServer: it answers from
// the shell's course fixture (course/testing/fixture/routes.json: the learner's routes, the endpoints
// of the API client and the survey), so unit tests and `kivo app --server` see the same data. A test
// may replace the reply of one exact path; faults (status, delay, drop, body, hold) go through
// server() with the fixture's route patterns below. It serves the sketch files of the compiled-file
// server and remembers the completions it answered, which later practice reads show.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/testing/LoopbackServer.h"

namespace LearningCourse::testing {

class CourseTestServer {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr const char* TOKEN = "learner-token";
  // The fixture's route patterns, for the faults of server().
  static constexpr const char* CHAPTERS_1 = "/user/courses/1/chapters/progress";
  static constexpr const char* STEP_CONTENTS = "/user/v1/steps/[0-9]+";
  static constexpr const char* PRACTICES = "/user/chapters/[0-9]+/practices";
  static constexpr const char* STEP_COMPLETE = "/user/steps/[0-9]+";
  static constexpr const char* SURVEYS = "/user/surveys";
  static constexpr const char* MISSION_COMPLETE = "/user/practices/[0-9]+/arduino-basic-missions/[0-9]+/complete";
  static constexpr const char* LESSONS = "/user/courses/3/chapters/[0-9]+/lessons";
  static constexpr const char* LESSON_PROGRESS = "/user/c-problems/lessons/[0-9]+/progress";
  // The compile service's release, and the sketch files of fixture/files/arduino (GET "/arduino/<name>").
  static constexpr const char* RELEASE = "/arduino";
  static constexpr const char* SKETCHES = "/arduino/.+";

  // The fixture folder in the source tree.
  static std::filesystem::path FixtureDir();

  CourseTestServer();
  bool Start() { return server_.Start(); }
  const std::string& baseUrl() const { return server_.baseUrl(); }
  engine::testing::LoopbackServer& server() { return server_; }

  // Makes this server the API host and the learner (uid "1001", bearer TOKEN) the current user.
  void SignInLearner() const;

  // From now on a request of method on exactly path gets this reply: data in the envelope with
  // status, or a body as it is.
  void SetData(const std::string& method, const std::string& path, Json data, int status = 200);
  void SetBody(const std::string& method, const std::string& path, std::string body, int status = 200);
  // The missions and lessons whose completion was answered 201; the practices and lessons read
  // afterwards show such a mission's or lesson's "complete" true.
  bool IsMissionComplete(int missionId) const;
  bool IsLessonComplete(int lessonId) const;
  // The requests received so far whose path starts with prefix ("" for all).
  std::vector<engine::testing::ReceivedRequest> Requests(const std::string& prefix = "") const;

 private:
  struct Route {
    std::string method;
    std::string pattern;
    std::optional<std::string> bearer;
    int status = 200;
    std::string body;
  };
  engine::testing::Reply Answer(const Route& route, const engine::testing::ReceivedRequest& request);
  engine::testing::Reply RouteReply(const Route& route, const engine::testing::ReceivedRequest& request);
  engine::testing::Reply SketchFile(const engine::testing::ReceivedRequest& request);
  engine::testing::Reply Remember(const engine::testing::ReceivedRequest& request, engine::testing::Reply reply);

  engine::testing::LoopbackServer server_;
  mutable std::mutex mutex_;
  std::map<std::string, engine::testing::Reply> overrides_;  // by "METHOD path"
  std::set<int> completedMissions_;
  std::set<int> completedLessons_;
};

}  // namespace LearningCourse::testing
