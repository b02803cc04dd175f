# Short names of the voices, as regular-expression rules: pattern=replacement.
# A pattern beginning with "@" is case-sensitive. Rules apply in file order.
# Each short name must stay one voice's own, and hold no comma: a voice marker ends its name at a comma.
\s*\(Great Britain\)= GB
\s*\(America\)= US
\s*\(America, New York City\)= US NYC
\s*\(Scotland\)= Scot
\s*\(Lancaster\)= Lanc
\s*\(West Midlands\)= WMids
\s*\(Received Pronunciation\)= RP
\s*\(Caribbean\)= Carib
^espeak-ng\s+=
,\s*=; 
