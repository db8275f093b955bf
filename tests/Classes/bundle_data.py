"""A player bundle's Data folder made from the generated data without copying it.

Sessions start hundreds of players, each on a bundle of its own; copying the whole data folder for each of them
filled small CI disks. The game's files are linked instead (hard links: the same paths the player names in its
messages), and a test's own data laid over them replaces those links with links of its own rather than writing
through them, so the shared data is never changed (DataUntouched.py checks it after the sessions). A session
that damages one of its bundle's game files removes the link first and writes a file of its own.
"""
import os
import shutil


def _replace(source, target):
    if os.path.lexists(target):
        os.unlink(target)
    _link(source, target)


def _link(source, target):
    try:
        os.link(source, target)
    except OSError:  # another file system, or links refused: a copy
        shutil.copy2(source, target)


def link_data(data, folder):
    """Fills `folder` (made if missing) with links to every file under `data`."""
    shutil.copytree(data, folder, copy_function=_link, dirs_exist_ok=True)


def overlay_data(test_data, folder):
    """Lays the files under `test_data` over `folder`: a link to each replaces the file of the same name."""
    shutil.copytree(test_data, folder, copy_function=_replace, dirs_exist_ok=True)
