# The update server's replies and the settings file's values over arbitrary bytes.
tarvix_fuzz(fuzz_settings_inputs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsInputsFuzz.cpp
  LIBS tarvix_settings)
