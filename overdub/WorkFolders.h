#pragma once
// The three work folders of the two-deck program ("Prundle", "Prundle2", "Prundle3"): deck 1's
// and deck 2's working folders and a third that nothing works in. They live in the private
// per-user scratch folder, never at the root of a drive where a user's own files could be, and
// each running instance takes a set of its own: set 0 is "<scratch>/Prundle", set n > 0 is
// "<scratch>/Prundle-<n>/Prundle" and so on. A lock file held for the run says which set is in
// use. Folders a killed run left behind are reused as they are and emptied at the next close.
#include <QString>
#include <memory>

class QLockFile;

namespace overdub {

class WorkFolders {
public:
  WorkFolders();
  ~WorkFolders();

  // Claims a free set and creates its three folders (each failure passed over). False when no
  // set could be claimed (the scratch area cannot be written); the paths are set all the same.
  bool create();
  // Deletes every file in each folder, then removes the folders, then lets the set go.
  void removeAll();

  // The folders, each ending with a separator ("…/Prundle/"), as the decks are given them.
  QString deck1() const { return folder(0); }
  QString deck2() const { return folder(1); }
  QString deck3() const { return folder(2); }
  QString folder(int i) const;

  // Deletes every file matching "*.wav" in a folder (the purge before a deck plays).
  static void purgeWav(const QString& folder);

private:
  QString base_;  // the parent of the three folders
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace overdub
