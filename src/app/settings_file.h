// The settings kept between runs: the speed, the sound, the window's border, scale and full
// screen, and the folders of the file selectors, in $XDG_CONFIG_HOME/ostra/ostra.cfg (or
// ~/.config/ostra/ostra.cfg), read with Allegro's configuration functions and changed line by
// line.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"

namespace ostra {

// Where the settings file is; empty when neither XDG_CONFIG_HOME nor HOME names a folder.
std::string settings_file_path();

// Reads the kept settings from the file into s. A missing file leaves s as it is; so does an
// unreadable or malformed one (a key that is no kept setting, a value its option refuses, a
// [section]): false, with the reason in one line ("PATH: ..."). Allegro must be installed.
bool read_settings_file(const std::string &path, Settings &s, std::string &why);

// Sets the lines of the kept settings given (key and value, as kept_values gives them) in the
// file, creating it and its folder when missing: only those lines change, every other line
// stays as it is (a file that was refused keeps the lines it was refused for), and nothing is
// written when the file says so already. The file is replaced whole through a temporary of its
// own beside it (a link is followed to the file it names), with the folder locked so that two
// programs changing settings at once each keep the other's lines. A read-only file, one that
// is not a regular file or cannot be read is left as it is. False, with the reason
// ("PATH: is read-only").
bool write_settings_file(const std::string &path, const std::vector<std::pair<std::string, std::string>> &values,
                         std::string &why);

// The window's run: the settings file of settings_file_path() into the run's settings, but
// for those the command line gave (settings.given); a file it ignores is reported on
// standard error and the defaults stay.
void load_kept_settings();
// Writes the run's values of the fields into the file; a failure is reported on standard
// error in one line. A file selector keeps its folder this way.
bool keep_settings(const std::vector<SettingField> &fields);
// The same for the fields whose value in the run's settings differs from `shown`, what the
// options menu showed when it opened: the file changes only for what the user changed there,
// never for what the command line, a window key or the host gave the run.
bool keep_changed_settings(const Settings &shown, const std::vector<SettingField> &fields);

}  // namespace ostra
