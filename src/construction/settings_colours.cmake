# The label colours and styles, included from this folder's CMakeLists.txt.
target_sources(zororadava_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/colours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/styles.cpp
)
