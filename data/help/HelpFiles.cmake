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
# Their English versions in data/help/en, under the same names; they share help.css.
set(SONAVIS_HELP_ENGLISH_FILES ${SONAVIS_HELP_FILES})
list(REMOVE_ITEM SONAVIS_HELP_ENGLISH_FILES help.css)
