part def D { attribute x = if a ?? b implies c | d or e xor f & g and h == i hastype J ? k.l[1] -> f(a = 1) else .5e3 ..  2; }
