#pragma once
// Jobs a test runs in a child copy of its own test executable, so that it can kill the child with
// SIGKILL at a chosen point (saves that must survive a kill). The child inherits the test's
// environment (settings store, drives, temporary folders).
//
//   static suite::test::ChildJob saveJob("editor-save", [](const QStringList& args) { ...; return 0; });
//   // inside the job, at the places worth killing:
//   suite::test::reachPoint("before-rename");
//   // in the test:
//   EXPECT_TRUE(suite::test::killJobAt("editor-save", {path}, "before-rename"));
#include <QString>
#include <QStringList>
#include <functional>

namespace suite::test {

class ChildJob {
public:
  ChildJob(const char* name, std::function<int(const QStringList& args)> run);
};

// In a child: reports the point to the parent; when it is the point the parent waits for, and
// the parent asked for a pause there, the child waits to be killed. Does nothing in a test.
void reachPoint(const char* point);

// Runs job `name` with `args` in a child and kills it with SIGKILL once it reports `point`: at
// once with `pause` (the child waits there), else while it goes on (a kill somewhere after the
// point). False when the child ended without reaching the point.
// `whilePaused` runs while a pausing child still waits at the point (the child is alive).
bool killJobAt(const QString& name, const QStringList& args, const QString& point, bool pause = true,
               const std::function<void()>& whilePaused = {});

// Runs job `name` to its end in a child; its exit code (-1 when it did not end normally).
int runJob(const QString& name, const QStringList& args);

// As runJob, in a child where loading the shared library `soname` fails: a file that is no
// library stands first on the search path under that name.
int runJobWithoutLibrary(const QString& name, const QStringList& args, const QString& soname);

// TestMain: when this process is a child, runs its job and returns its exit code; else -1.
int runChildJobIfAsked();

}  // namespace suite::test
