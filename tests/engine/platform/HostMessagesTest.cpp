/*
 * Checks that a message posted to a named object is queued by Post and delivered by the next
 * Application::RunFrame, which looks the object up and calls the matching method. The fixture owns
 * an application with one scene, and its Listener components append what they were called with to
 * one shared list that the tests compare. The cases cover delivery order, absent and destroyed
 * targets, posts made during delivery, and posts from several threads while frames run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HostMessages.h"

namespace {

// Records the messages it receives as "object:method(arg)".
class Listener : public engine::Component {
 public:
  // One function-local static list serves all Listeners and outlives each test, so SetUp has to
  // clear it.
  static std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
  }
  void Ping(const std::string& arg) { Heard().push_back(gameObject().name() + ":Ping(" + arg + ")"); }
  // Posts another message while being delivered one.
  void Echo(const std::string& arg) {
    Heard().push_back(gameObject().name() + ":Echo(" + arg + ")");
    engine::HostMessages::Of(engine::Application::Current()).Post(gameObject().name(), "Ping", "echo of " + arg);
  }
  const engine::ReceiverTable& Receivers() const override {
    static const engine::ReceiverTable table = {engine::On("Ping", &Listener::Ping),
                                                engine::On("Echo", &Listener::Echo)};
    return table;
  }
};

class HostMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Listener::Heard().clear();
    app.Scenes().CreateScene("first");
  }
  engine::GameObject& Object(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject& go = engine::GameObject::Create(name, parent);
    go.AddComponent<Listener>();
    return go;
  }
  engine::HostMessages& Queue() { return engine::HostMessages::Of(app); }
  void Frame() { app.RunFrame(1.0f / 60.0f); }

  // Declared before app, so it is constructed first and destroyed last: what the application logs
  // in its constructor or destructor is captured too.
  engine::Log::Capture log;
  engine::Application app;
};

TEST_F(HostMessagesTest, DeliveredBetweenFramesToARootInAnyLoadedScene) {
  Object("inFirst");
  engine::GameObject& kept = Object("kept");
  app.Scenes().DontDestroyOnLoad(kept);
  engine::Scene& second = app.Scenes().CreateScene("second");
  app.Scenes().SetActiveScene(&second);
  second.MarkLoaded();
  Object("inSecond");

  // Posted in another order than the objects were created, so the expected list shows that
  // delivery follows the posts.
  Queue().Post("kept", "Ping", "1");
  Queue().Post("inFirst", "Ping", "2");
  Queue().Post("inSecond", "Ping", "3");
  EXPECT_TRUE(Listener::Heard().empty()) << "nothing runs before the frame";
  EXPECT_EQ(Queue().Pending(), 3u);
  Frame();
  EXPECT_EQ(Listener::Heard(), (std::vector<std::string>{"kept:Ping(1)", "inFirst:Ping(2)", "inSecond:Ping(3)"}));
  EXPECT_EQ(Queue().Pending(), 0u);
}

TEST_F(HostMessagesTest, MessageForAnAbsentObjectIsLoggedAndDropped) {
  engine::GameObject& parent = Object("parent");
  Object("child", &parent.transform());  // only roots are addressed
  Queue().Post("child", "Ping", "x");
  Queue().Post("nobody", "Ping", "y");
  Frame();
  // A message held back for a retry would have its chance to be heard in this second frame.
  Frame();
  EXPECT_TRUE(Listener::Heard().empty());
  EXPECT_TRUE(log.Contains("host message Ping dropped: no object named child"));
  EXPECT_TRUE(log.Contains("no object named nobody"));
}

TEST_F(HostMessagesTest, ObjectDestroyedBeforeDeliveryGetsNothing) {
  engine::GameObject& gone = Object("gone");
  Queue().Post("gone", "Ping", "late");
  // The post was made while the object existed, so this passes only if the name is looked up at
  // delivery.
  gone.DestroyNow();
  Frame();
  EXPECT_TRUE(Listener::Heard().empty());
  EXPECT_TRUE(log.Contains("no object named gone"));
}

TEST_F(HostMessagesTest, MessagePostedWhileDeliveringWaitsForTheNextFrame) {
  Object("obj");
  Queue().Post("obj", "Echo", "a");
  Frame();
  EXPECT_EQ(Listener::Heard(), std::vector<std::string>{"obj:Echo(a)"});
  Frame();
  EXPECT_EQ(Listener::Heard().back(), "obj:Ping(echo of a)");
}

TEST_F(HostMessagesTest, HostThreadsMayPostWhileTheGameRuns) {
  Object("obj");
  engine::HostMessages& queue = Queue();
  constexpr int kThreads = 4;
  constexpr int kEach = 250;
  std::atomic<int> finished = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&queue, &finished, t] {
      for (int i = 0; i < kEach; ++i) queue.Post("obj", "Ping", std::to_string(t) + "." + std::to_string(i));
      ++finished;
    });
  }
  while (finished < kThreads) Frame();  // delivering while the threads post
  for (auto& thread : threads) thread.join();
  // Posts can land after the loop's last delivery but before finished is read as 4, so one more
  // frame collects them.
  Frame();
  ASSERT_EQ(Listener::Heard().size(), static_cast<std::size_t>(kThreads * kEach));
  // Each thread's messages arrive in the order it posted them.
  std::vector<int> next(kThreads, 0);
  for (const std::string& heard : Listener::Heard()) {
    // For "obj:Ping(2.17)" arg is "2.17)", so t is 2, and i is 17 because stoi stops at the
    // bracket; thread 2 must then be at its count of 17.
    const std::string arg = heard.substr(heard.find('(') + 1);
    const int t = std::stoi(arg.substr(0, arg.find('.')));
    const int i = std::stoi(arg.substr(arg.find('.') + 1));
    EXPECT_EQ(i, next[static_cast<std::size_t>(t)]++);
  }
}

TEST_F(HostMessagesTest, OneQueuePerApplication) {
  EXPECT_EQ(&engine::HostMessages::Of(app), &engine::HostMessages::Of(app));
}

}  // namespace
