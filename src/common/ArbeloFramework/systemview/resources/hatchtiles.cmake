# Draws the two tiles of the hatch pattern that marks a class instance taking part in an active
# simulation: stripes at 45 degrees on a transparent square, so that tiles laid side by side join
# into one pattern (the tile's side is a whole number of stripe periods along both axes).
#   systemview_write_hatch_tile(<file> <stripe colour> <stripe opacity>)
set(SYSTEMVIEW_HATCH_TILE_SIZE 24)    # side of a tile, in pixels
set(SYSTEMVIEW_HATCH_PERIOD 8)        # distance between two stripes along an axis
set(SYSTEMVIEW_HATCH_STRIPE_WIDTH 3)  # width of a stripe across it

function(systemview_write_hatch_tile file colour opacity)
  set(size ${SYSTEMVIEW_HATCH_TILE_SIZE})
  set(period ${SYSTEMVIEW_HATCH_PERIOD})
  math(EXPR remainder "${size} % ${period}")
  if(NOT remainder EQUAL 0)
    message(FATAL_ERROR "The hatch tile's side must be a multiple of the stripe period")
  endif()
  # The lines x + y = c for c from -period to 2 * size + period, each from the top edge's row to the
  # bottom edge's; the parts outside the tile are cut off by its view box.
  set(path "")
  math(EXPR first "0 - ${period}")
  math(EXPR last "2 * ${size} + ${period}")
  foreach(c RANGE ${first} ${last} ${period})
    math(EXPR bottomX "${c} - ${size}")
    string(APPEND path "M${c},0L${bottomX},${size}")
  endforeach()
  file(WRITE ${file}
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"${size}\" height=\"${size}\" viewBox=\"0 0 ${size} ${size}\">"
    "<path d=\"${path}\" fill=\"none\" stroke=\"${colour}\" stroke-opacity=\"${opacity}\" "
    "stroke-width=\"${SYSTEMVIEW_HATCH_STRIPE_WIDTH}\" stroke-linecap=\"square\"/></svg>\n")
endfunction()
