# The help pages, in data/help; shared by the help window's resources and the install.
set(SONAVIS_HELP_FILES
  index.html
  purpose.html
  theory.html
  sound.html
  visual.html
  background.html
  interface.html
  help.css
)
