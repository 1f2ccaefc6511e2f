# The preferences dialog: its controller class, actions, keyboard stepping, drawn views and its
# interface file.
target_sources(zororadava_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/prefs_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prefs_dialog.cpp ${CMAKE_CURRENT_LIST_DIR}/prefs_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/prefs_keys.cpp ${CMAKE_CURRENT_LIST_DIR}/prefs_keys.h
  ${CMAKE_CURRENT_LIST_DIR}/prefs_views.cpp ${CMAKE_CURRENT_LIST_DIR}/prefs_views.h
  ${CMAKE_SOURCE_DIR}/resources/prefs/prefs_dialog.ui
)
set_property(TARGET zororadava_objs APPEND PROPERTY AUTOUIC_SEARCH_PATHS
  ${CMAKE_SOURCE_DIR}/resources/prefs)
