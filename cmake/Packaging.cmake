# `cpack` in a build folder makes sonavis_<version>_<arch>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonavis)
set(CPACK_PACKAGE_VENDOR Lorvant)
set(CPACK_PACKAGE_CONTACT "Lorvant <support@lorvant.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "audio-visual brain-wave stimulation")
# The extended description's lines stay within 79 characters, as Debian's policy asks.
set(CPACK_PACKAGE_DESCRIPTION
    "Sonavis stimulates the brain with sound (binaural beats, amplitude and\n"
    "frequency modulation, white-noise beats and modulation) and full-screen\n"
    "light (stroboscopes, moving circles) at a chosen frequency, from fixed\n"
    "settings or from stimulation programs (.snv files) made in its curve\n"
    "editor. Its interface is Russian.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.lorvant.example/")
# Libraries the binaries link come from dpkg-shlibdeps; the Qt platform plugins are
# loaded at run time, so no link names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
# qt6-wayland: on a Wayland desktop (GNOME's and Plasma's default session) Sonavis then
# draws natively instead of through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "pulseaudio | pipewire-pulse, pavucontrol, shared-mime-info, desktop-file-utils, qt6-wayland")
include(CPack)
