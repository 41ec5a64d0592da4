// The settings kept between runs: the speed, the sound, the window's border, scale and full
// screen, and the folders of the file selectors, in $XDG_CONFIG_HOME/ostra/ostra.cfg (or
// ~/.config/ostra/ostra.cfg), read and written with Allegro's configuration functions.
#pragma once
#include <initializer_list>
#include <string>

#include "app/settings.h"

namespace ostra {

// Where the settings file is; empty when neither XDG_CONFIG_HOME nor HOME names a folder.
std::string settings_file_path();

// Reads the kept settings from the file into s. A missing file leaves s as it is; so does an
// unreadable or malformed one (a key that is no kept setting, a value its option refuses, a
// [section]): false, with the reason in one line ("PATH: ..."). Allegro must be installed.
bool read_settings_file(const std::string &path, Settings &s, std::string &why);

// Writes the kept settings of s into the file, creating its folder: through a temporary file
// in the same folder, read back and renamed over the old file, so that a write that fails
// (a full disk, a file-size limit, a folder that cannot be written) leaves the old file as it
// was and no temporary file behind. False, with the reason.
bool write_settings_file(const std::string &path, const Settings &s, std::string &why);

// The window's run: the settings file of settings_file_path() into the run's settings, but
// for those the command line gave (settings.given); a file it ignores is reported on
// standard error and the defaults stay.
void load_kept_settings();
// Copies the fields from the run's settings into those the file holds, and writes the file;
// a failure is reported on standard error in one line. The options menu keeps its choices
// this way when it closes, a file selector its folder.
bool keep_settings(std::initializer_list<SettingField> fields);

}  // namespace ostra
